// The characters the conversion to the locale's character set replaced by
// "?", told once per deck (as iconv would not let them pass in silence).
#pragma once

#include <cstddef>

#include "common/user_interface.h"

// Tells through `ui` that the conversion to the locale's character set
// replaced `replaced` characters by "?"; true when there were any.
bool TellReplacedCharacters(std::size_t replaced, UserInterface& ui);
