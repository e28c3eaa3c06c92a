#include "formats/markdown_escape.h"

#include <cstddef>

namespace {

// Meaningful anywhere in a line: backslash escapes and hard breaks, code
// spans and fences, emphasis, links and images, raw HTML and autolinks,
// table cells, strikethrough.
bool AlwaysEscaped(char c) {
  return std::string_view("\\`*_[]<|~").find(c) != std::string_view::npos;
}

bool IsDigit(char c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the '&' at `at` starts what a renderer reads as a character
// reference ("&amp;", "&#65;", "&#x41;"); a lone '&' ("R&D") shows as it is.
bool StartsReference(std::string_view line, std::size_t at) {
  std::size_t i = at + 1;
  if (i < line.size() && line[i] == '#') {
    ++i;
    const bool hex = i < line.size() && (line[i] == 'x' || line[i] == 'X');
    if (hex) ++i;
    const std::size_t start = i;
    while (i < line.size() && IsDigit(line[i], hex)) ++i;
    return i > start && i < line.size() && line[i] == ';';
  }
  if (i >= line.size() || !IsLetter(line[i])) return false;
  while (i < line.size() && (IsLetter(line[i]) || IsDigit(line[i], false))) ++i;
  return i < line.size() && line[i] == ';';
}

// Meaningful only where a line starts: list items, thematic breaks, setext
// underlines, block quotes and headings.
bool EscapedFirst(char c) { return std::string_view("-+=>#").find(c) != std::string_view::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void AppendEscapedMarkdown(std::string_view line, std::string& out) {
  // An ordered list item starts with up to nine digits and '.' or ')'.
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  const std::size_t listMark =
      digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')')
          ? digits
          : std::string_view::npos;
  // A run of '#' that ends a heading's text, after a blank or alone, would be
  // taken for its closing marks.
  const std::size_t last = line.find_last_not_of('#');
  const std::size_t closingRun = last == std::string_view::npos ? 0 : last + 1;
  const std::size_t closingMark =
      closingRun < line.size() && (closingRun == 0 || IsBlank(line[closingRun - 1]))
          ? closingRun
          : std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      out += "&#9;";
    } else if (c == ' ') {
      // A lone space between two other characters is kept as it is.
      const bool lone =
          i > 0 && !IsBlank(line[i - 1]) && i + 1 < line.size() && !IsBlank(line[i + 1]);
      out += lone ? " " : "&#32;";
    } else {
      if (AlwaysEscaped(c) || (i == 0 && EscapedFirst(c)) || i == listMark || i == closingMark ||
          (c == '&' && StartsReference(line, i)))
        out += '\\';
      out += c;
    }
  }
}

std::string EscapedMarkdown(std::string_view line) {
  std::string out;
  AppendEscapedMarkdown(line, out);
  return out;
}
