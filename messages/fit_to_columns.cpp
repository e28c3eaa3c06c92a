#include "messages/fit_to_columns.h"

#include <algorithm>
#include <utility>

#include "common/utf8.h"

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

// Where the character at `at` ends, and the columns it takes. Bytes that
// are no character are taken as their lead byte says, cut at the end: a
// stray continuation byte alone, 0xF8 to 0xFF as four.
std::pair<std::size_t, unsigned> NextCharacter(std::string_view line, std::size_t at) {
  const utf8::Sequence sequence = utf8::Decode(line, at);
  std::size_t length = sequence.length;
  char32_t c = sequence.codePoint;
  if (!sequence.valid) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const unsigned char lead = bytes[at];
    length = lead < 0xC0 ? 1 : lead >= 0xF8 ? 4 : utf8::LengthByLead(lead);
    length = std::min(length, line.size() - at);
    c = utf8::ValueByLead(lead, length, bytes + at + 1);
  }
  return {at + length, ColumnsOf(c)};
}

}  // namespace

std::string FitToColumns(const std::string& line, unsigned columns) {
  unsigned used = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto [end, width] = NextCharacter(line, at);
    if (used + width > columns) break;
    used += width;
    at = end;
  }
  return line.substr(0, at);
}

std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto [end, width] = NextCharacter(text, at);
    columns += width;
    at = end;
  }
  return columns;
}

}  // namespace messages
