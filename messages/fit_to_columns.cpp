#include "messages/fit_to_columns.h"

#include <algorithm>

namespace messages {
namespace {

// Columns a character takes on a terminal: East Asian wide ones two.
unsigned ColumnsOf(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                    (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

}  // namespace

std::string FitToColumns(const std::string& line, unsigned columns) {
  unsigned used = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const unsigned char lead = static_cast<unsigned char>(line[at]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    length = std::min(length, line.size() - at);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (line[at + i] & 0x3F);
    const unsigned width = ColumnsOf(c);
    if (used + width > columns) break;
    used += width;
    at += length;
  }
  return line.substr(0, at);
}

}  // namespace messages
