// What the command learns about its arguments before a deck runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::posix {

// The system's reason why `path` cannot be opened and read as a deck ("No
// such file or directory", "Is a directory"), or empty when it can.
std::string WhyNotReadable(const std::string& path);

// The system's reason why nothing exists at `path` (a link counts as what
// it points to), or empty when something does.
std::string WhyMissing(const std::string& path);

// True for a folder, or a symbolic link to one.
bool IsFolder(const std::string& path);

// Every file below `folder`, sorted by path. Symbolic links to folders are
// not followed; a symbolic link to a file counts as that file.
std::vector<std::string> FilesBelow(const std::string& folder);

// The size of the file at `path`, or 0 when it cannot be had.
std::uint64_t FileSize(const std::string& path);

// Up to `count` bytes from the start of the file; fewer when it is shorter
// or cannot be read (the run then finds out why).
std::string FirstBytes(const std::string& path, std::size_t count);

// Copies standard input whole into a new file `path`; the system's reason
// when that fails, else empty.
std::string SaveStandardInput(const std::string& path);

}  // namespace platform::posix
