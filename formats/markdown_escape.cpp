#include "formats/markdown_escape.h"

#include <array>
#include <cstddef>

#include "formats/markdown_abbreviations.h"

namespace {

// What a byte may need: most need nothing and are copied in runs.
enum class Role : unsigned char {
  kPlain,
  // Meaningful anywhere in a line under one reader or another: backslash
  // escapes and hard breaks, code spans and fences, emphasis, links, spans
  // and notes, raw HTML and autolinks, table cells and line blocks,
  // strikeout, sub- and superscripts, and the straight quotes that smart
  // punctuation curls.
  kAlways,
  // Meaningful only in some places: see NeedsBackslash.
  kSometimes,
  kSpace,
  kTab,
  // A first byte that opening quotes share in UTF-8 with other characters.
  kQuoteLead,
};

constexpr std::array<Role, 256> Roles() {
  std::array<Role, 256> roles{};
  for (char c : std::string_view("\\`*_[]<|~^\"'"))
    roles[static_cast<unsigned char>(c)] = Role::kAlways;
  for (char c : std::string_view("-+=>#:.){&@$"))
    roles[static_cast<unsigned char>(c)] = Role::kSometimes;
  roles[' '] = Role::kSpace;
  roles['\t'] = Role::kTab;
  roles[0xE2] = Role::kQuoteLead;
  roles[0xC2] = Role::kQuoteLead;
  return roles;
}

constexpr std::array<Role, 256> kRoles = Roles();

Role RoleOf(char c) { return kRoles[static_cast<unsigned char>(c)]; }

bool IsDigit(char c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlphanumeric(char c) { return IsLetter(c) || IsDigit(c, false); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
  while (i < line.size() && IsAlphanumeric(line[i])) ++i;
  return i < line.size() && line[i] == ';';
}

// Whether the ':' at `at` opens an emoji's name (":smile:", ":+1:").
bool OpensEmoji(std::string_view line, std::size_t at) {
  std::size_t i = at + 1;
  while (i < line.size() &&
         (IsAlphanumeric(line[i]) || line[i] == '_' || line[i] == '+' || line[i] == '-'))
    ++i;
  return i > at + 1 && i < line.size() && line[i] == ':';
}

// Whether the '.' at `at` ends a word that smart punctuation takes for an
// abbreviation ("Mr.", "e.g.") and ties to the next word with a no-break
// space in place of the blank that follows. Where a dot in the word is
// escaped (a list's "i.", an ellipsis), what follows it is a word of its
// own, so each part after a dot is looked up as well ("p.e.g.").
bool EndsAbbreviation(std::string_view line, std::size_t at) {
  if (at + 1 < line.size() && !IsBlank(line[at + 1])) return false;
  std::size_t start = at;
  while (start > 0 && (IsAlphanumeric(line[start - 1]) || line[start - 1] == '.')) {
    --start;
    const bool partStarts = start == 0 || !IsAlphanumeric(line[start - 1]);
    if (partStarts && IsKnownAbbreviation(line.substr(start, at + 1 - start))) return true;
  }
  return false;
}

// Whether the '@' at `at` may start a citation or example ("@key", "(@)"):
// not after a word ("me@example.com"), unless that word follows another
// '@' ("x@a@key").
bool MayStartCitation(std::string_view line, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && IsAlphanumeric(line[start - 1])) --start;
  return start == at || (start > 0 && line[start - 1] == '@');
}

// Smart punctuation pairs an opening quote (curly, or its Windows code
// page's C1 control) with a closing one into a quotation; as a reference
// it is only the character. `rest` starts at the first byte of the quote's
// UTF-8 form.
struct QuoteReference {
  std::string_view reference;  // empty: no opening quote
  std::size_t width = 0;       // of the quote in UTF-8
};
QuoteReference OpeningQuoteReference(std::string_view rest) {
  if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80') {
    if (rest[2] == '\x9C') return {"&ldquo;", 3};
    if (rest[2] == '\x98') return {"&lsquo;", 3};
  } else if (rest.size() >= 2 && rest[0] == '\xC2') {
    if (rest[1] == '\x93') return {"&#x93;", 2};
    if (rest[1] == '\x91') return {"&#x91;", 2};
  }
  return {};
}

// Whether the line starts with what a reader takes for an ordered list
// item's number: digits, a letter, a roman numeral or '#', then '.' or ')'
// ("1.", "b)", "iv.", "#."), or the same in parentheses ("(c)"). Gives the
// position of the '.' or ')' that makes it one.
std::size_t ListDelimiter(std::string_view line) {
  constexpr std::string_view kRoman = "ivxlcdmIVXLCDM";
  const bool parenthesised = !line.empty() && line[0] == '(';
  const std::size_t start = parenthesised ? 1 : 0;
  std::size_t end = start;
  bool digits = true, roman = true;
  while (end < line.size() && (IsAlphanumeric(line[end]) || line[end] == '#')) {
    digits = digits && IsDigit(line[end], false);
    roman = roman && kRoman.find(line[end]) != std::string_view::npos;
    ++end;
  }
  const std::size_t length = end - start;
  const bool number = length > 0 && (digits || roman || length == 1);
  if (!number || end >= line.size()) return std::string_view::npos;
  if (line[end] == ')' || (line[end] == '.' && !parenthesised)) return end;
  return std::string_view::npos;
}

// Appends `text`, which ends where a character reference follows, so that
// GitHub's reader links no bare address in it: it would take the reference
// into the address, undecoded ("www.example.com&#32;"). A backslash before
// the '.' of "www." and the ':' of "://" keeps both from starting one.
void AppendUnlinked(std::string_view text, std::string& out) {
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool mark = (text[i] == '.' && i >= 3 && text.substr(i - 3, 3) == "www") ||
                      (text[i] == ':' && text.substr(i + 1, 2) == "//");
    if (!mark) continue;
    out.append(text.substr(copied, i - copied));
    out += '\\';
    copied = i;
  }
  out.append(text.substr(copied));
}

// Meaningful only where a line starts: list items, thematic breaks, setext
// underlines, block quotes, headings, definitions and fenced divs.
bool EscapedFirst(char c) { return std::string_view("-+=>#:").find(c) != std::string_view::npos; }

// Whether the byte at `i`, whose role is kSometimes, needs a backslash:
// where lines start, at a list item's number or a heading's closing marks,
// and where it would make
// - smart punctuation: "--" and "---" dashes, "..." an ellipsis, an
//   abbreviation's no-break space;
// - an emoji (":smile:"), a heading's attributes ("{#id}" at its end) or a
//   character reference;
// - a citation or example ("@key", "(@)");
// - math ("$x$"): a '$' before a digit closes none, so with every other one
//   escaped nothing closes what a price's "$5" would open.
bool NeedsBackslash(std::string_view line, std::size_t i, std::size_t listDelimiter,
                    std::size_t closingRun, bool endsInBrace) {
  const char c = line[i];
  if (i == listDelimiter || i >= closingRun || (i == 0 && EscapedFirst(c))) return true;
  const auto followedBy = [&](std::string_view what) {
    return line.substr(i + 1, what.size()) == what;
  };
  switch (c) {
    case '-': return followedBy("-");
    case '.': return followedBy("..") || EndsAbbreviation(line, i);
    case ':': return OpensEmoji(line, i);
    case '{': return endsInBrace;
    case '&': return StartsReference(line, i);
    case '@': return MayStartCitation(line, i);
    case '$': return i + 1 == line.size() || !IsDigit(line[i + 1], false);
    default: return false;
  }
}

}  // namespace

void AppendEscapedMarkdown(std::string_view line, std::string& out) {
  const std::size_t listDelimiter = ListDelimiter(line);
  // A run of '#' that ends a heading's text would be taken for its closing
  // marks: after a blank under CommonMark, after anything under pandoc's
  // Markdown.
  const std::size_t last = line.find_last_not_of('#');
  const std::size_t closingRun = last == std::string_view::npos ? 0 : last + 1;
  const bool endsInBrace = !line.empty() && line.back() == '}';
  // Bytes of the line up to `copied` are in `out`; those from `stretch` on
  // go out as they are, as far as the loop has come.
  std::size_t copied = 0, stretch = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Role role = RoleOf(line[i]);
    if (role == Role::kPlain) continue;
    bool backslash = false;
    std::string_view replacement;
    std::size_t width = 1;
    switch (role) {
      case Role::kAlways: backslash = true; break;
      case Role::kSometimes:
        backslash = NeedsBackslash(line, i, listDelimiter, closingRun, endsInBrace);
        break;
      case Role::kTab: replacement = "&#9;"; break;
      case Role::kSpace:
        // A lone space between two other characters is kept as it is; the
        // others a renderer would drop or fold, and leading ones would indent.
        if (i == 0 || IsBlank(line[i - 1]) || i + 1 == line.size() || IsBlank(line[i + 1]))
          replacement = "&#32;";
        else
          stretch = i + 1;
        break;
      case Role::kQuoteLead: {
        const QuoteReference quote = OpeningQuoteReference(line.substr(i));
        replacement = quote.reference;
        width = quote.width;
        break;
      }
      case Role::kPlain: break;
    }
    if (backslash) {
      out.append(line.substr(copied, i - copied));
      out += '\\';
      copied = i;
      stretch = i + 1;
    } else if (!replacement.empty()) {
      out.append(line.substr(copied, stretch - copied));
      AppendUnlinked(line.substr(stretch, i - stretch), out);
      out += replacement;
      copied = stretch = i + width;
      i = copied - 1;
    }
  }
  out.append(line.substr(copied));
}

std::string EscapedMarkdown(std::string_view line) {
  std::string out;
  AppendEscapedMarkdown(line, out);
  return out;
}
