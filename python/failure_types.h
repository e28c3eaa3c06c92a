// The package's exceptions: one Python class per way a deck can fail,
// defined in the native module. A binding throws DeckFailed, and pybind11's
// translator raises it as its failure's class (OSError, with its errno, for
// a file the system could not read).
#pragma once

#include <pybind11/pybind11.h>

#include "embedding/core_calls.h"

namespace orvpy {

using embedding::Failure;

struct DeckFailed {
  Failure failure;
  int error;                  // kSystem: the system's error number
  pybind11::str reason;       // the command's reason; kSystem: the system's text for `error`
  pybind11::object filename;  // the name the exception carries, or None
};

// Defines Error (a ValueError) and its subclasses in `module` and registers
// the translator of DeckFailed.
void AddFailureTypes(pybind11::module_& module);

}  // namespace orvpy
