// A line cut to the width of a terminal.
#pragma once

#include <string>

namespace messages {

// The first `columns` columns of `line` (UTF-8 aware: a character is never
// cut, and one character takes one column; wide characters count twice).
std::string FitToColumns(const std::string& line, unsigned columns);

}  // namespace messages
