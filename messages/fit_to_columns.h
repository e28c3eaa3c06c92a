// A line cut to the width of a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace messages {

// The first `columns` columns of `line` (UTF-8 aware: a character is never
// cut, and one character takes one column; wide characters count twice).
std::string FitToColumns(const std::string& line, unsigned columns);

// The columns all of `text` (UTF-8) takes, counted as FitToColumns counts.
std::size_t Columns(std::string_view text);

}  // namespace messages
