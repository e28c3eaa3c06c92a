// An archiver library loaded at run time, as both routes hold theirs: loaded
// by its bare name along the system's library search, entry points looked up
// by name, released at the end of each unpacking.
#pragma once

#include "platform/platform.h"

class ArchiverLibrary {
 public:
  // Loads `name`; handle() stays 0 when the library cannot be loaded.
  void Load(const char* name) { handle_ = platform::OpenLibrary(name); }
  platform::LibraryHandle handle() const { return handle_; }

  // The entry point `name` as a `Function`; null when the library lacks it.
  template <class Function>
  Function Symbol(const char* name) const {
    return reinterpret_cast<Function>(platform::LibrarySymbol(handle_, name));
  }

  // Releases the library; false when none is held or the release failed.
  bool Free();
  // Lets go of the library without releasing it, for the error paths: a
  // library that failed inside a call is not known to be safe to unload, and
  // the next unpacking loads it afresh.
  void StayLoaded() { handle_ = 0; }

 private:
  platform::LibraryHandle handle_ = 0;
};
