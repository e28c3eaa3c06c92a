/*
 * Finds a number in relationship text by plain substring search, without parsing XML:
 * FindNotesNumber cuts out what lies between the marker and the next ".xml", and TextToIntDef
 * converts it strictly, so a link with a bad number stays distinct from no link.
 */
#include "notes/notes_link.h"

#include <cstdint>

namespace {
constexpr std::string_view kLinkMarker = "Slides/notesSlide";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

int TextToIntDef(std::string_view text, int fallback) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Without this, "", "-" or "$" would skip the loop and come back as 0.
  if (i == text.size()) return fallback;
  // The negative side reaches one further: "-2147483648" converts, "2147483648" gives the
  // fallback.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return fallback;
    value = value * base + digit;
    // Checked after each digit, so the next multiplication starts from at most 2147483648 and
    // cannot overflow 64 bits, however long the text.
    if (value > limit) return fallback;
  }
  return static_cast<int>(negative ? -value : value);
}

NotesLink FindNotesNumber(std::string_view rels) {
  const std::size_t match = rels.find(kLinkMarker);
  if (match == std::string_view::npos) return {};
  const std::size_t numberStart = match + kLinkMarker.size();
  const std::size_t numberEnd = rels.find(".xml", numberStart);
  if (numberEnd == std::string_view::npos) return {true, -1};
  return {true, TextToIntDef(rels.substr(numberStart, numberEnd - numberStart), -1)};
}
