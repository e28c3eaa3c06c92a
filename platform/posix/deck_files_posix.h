// What the command learns about its arguments before a deck runs.
#pragma once

#include <string>
#include <vector>

namespace platform::posix {

// The system's reason why `path` cannot be opened and read as a deck ("No
// such file or directory", "Is a directory"), or empty when it can.
std::string WhyNotReadable(const std::string& path);

// True for a folder, or a symbolic link to one.
bool IsFolder(const std::string& path);

// Every file whose name ends in ".pptx" below `folder`, sorted by path.
// Symbolic links to folders are not followed; a symbolic link to a file
// counts as that file.
std::vector<std::string> DecksBelow(const std::string& folder);

}  // namespace platform::posix
