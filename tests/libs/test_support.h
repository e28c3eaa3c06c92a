// File-tree helper for the archiver library tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace ziptest {

// Every regular file below `root` by its relative path ("a/b.txt"), with its
// content; folders as "a/" with an empty value. Symbolic links show up as
// "name@" so that a test can see one was made.
std::map<std::string, std::string> Tree(const std::filesystem::path& root);

}  // namespace ziptest
