// Library loading by bare name, searched as Windows searches: the program
// folder, the system folder, the Windows folder, then the dynamic loader's
// own search.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::posix {

// Loads `name` from the first of `folders` (each ending with "/") that holds
// a file of that name, else through the dynamic loader; 0 on failure. A file
// that is found but cannot be loaded is a failure: the search does not go on.
LibraryHandle LoadLibraryFrom(const std::string& name, const std::vector<std::string>& folders);

}  // namespace platform::posix
