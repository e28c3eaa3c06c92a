// Splitting of a Windows command line into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// All arguments, the program path first. Separators are runs of bytes 0x01
// to 0x20; a double quote opens a stretch that runs to the next one (or the
// end), quotes are dropped, there is no escape character, and empty quoted
// pairs before an argument are skipped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
