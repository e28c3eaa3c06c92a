// The web build loads no libraries: a page or a Node package has no
// archiver library beside it, and decks are read in place.
#include <cerrno>

#include "platform/platform.h"

namespace platform {

LibraryHandle OpenLibrary(const std::string&) { return 0; }

Result<LibraryHandle> OpenLibraryWithReason(const std::string& name) {
  return Result<LibraryHandle>::Error(
      Status::Error(ENOSYS, name + ": no libraries are loaded in the web build"));
}

void* LibrarySymbol(LibraryHandle, const char*) { return nullptr; }

bool CloseLibrary(LibraryHandle) { return false; }

}  // namespace platform
