/*
 * Converts text between UTF-16 and UTF-8, and tells from a code page's name which bytes start a
 * two-byte character. Neither direction between the two forms fails: what is ill-formed becomes
 * U+FFFD and the walk goes on. A name must pass through CanonicalCodePageName before LeadBytesOf,
 * which compares whole strings. The case mapping asks the CodePage for its lead bytes, to step
 * over second bytes.
 */
#include "platform/unicode_text.h"

#include <cctype>

#include "common/utf8.h"

namespace platform {
namespace {

// How many bytes an ill-formed sequence at `p` gives up for its one U+FFFD:
// all that its lead byte (0xC2 to 0xF4) asks for where they are there and
// continuation bytes (an overlong form, a surrogate, past U+10FFFF), else
// the one byte.
std::size_t IllFormedLength(const unsigned char* p, const unsigned char* end) {
  // ED A0 80, a surrogate, passes the tests below and gives up 3 bytes for one U+FFFD; ED 41 42
  // gives up only ED, so that 41 and 42 are still read as letters.
  if (p[0] < 0xC2 || p[0] > 0xF4) return 1;
  const std::size_t length = utf8::LengthByLead(p[0]);
  if (static_cast<std::size_t>(end - p) < length) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((p[k] & 0xC0) != 0x80) return 1;
  return length;
}

// Walks `text` character by character; `map` sees single-byte characters only.
template <class Map>
std::string MapSingleBytes(const CodePage& codePage, std::string_view text, Map map) {
  std::string out(text);
  // Without lead bytes each byte is mapped alone; UTF-8 survives this because both callers' `map`
  // leaves bytes from 0x80 up unchanged.
  if (!codePage.hasLeadBytes()) {
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
  }
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    if (codePage.IsLeadByte(b)) {
      // In CP932 83 61 is one character, and mapping 61 as "a" would make it another. A lead byte
      // at the very end takes i past n, which ends the loop with that byte kept.
      ++i;  // the second byte belongs to this character
      continue;
    }
    out[i] = static_cast<char>(map(b));
  }
  return out;
}

}  // namespace

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string WideToUtf8(const char16_t* units, std::size_t count) {
  // Three bytes a unit is enough: a unit alone needs at most three, a pair four for its two units.
  std::string out(count * 3, '\0');
  char* o = out.data();
  std::size_t i = 0;
  while (i < count) {
    const char16_t u = units[i++];
    char32_t c = u;
    // i already stands on the next unit, so a high surrogate at the end stops at i < count before
    // units[i] is read. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (IsHighSurrogate(u) && i < count && IsLowSurrogate(units[i])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    o = utf8::Encode(c, o);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::vector<char16_t> Utf8ToWide(std::string_view utf8) {
  std::vector<char16_t> units;
  // Room for any input: no sequence gives more units than it has bytes.
  units.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    const utf8::Sequence sequence = utf8::Decode(p, end);
    const char32_t cp = sequence.valid ? sequence.codePoint : char32_t{0xFFFD};
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    p += sequence.valid ? sequence.length : IllFormedLength(p, end);
  }
  return units;
}

std::string OwnTextToCodePage(std::string_view utf8, const CodePage& codePage) {
  if (codePage.convertsAsUtf8()) return std::string(utf8);
  const std::vector<char16_t> units = Utf8ToWide(utf8);
  return WideToNarrow(codePage, units.data(), units.size());
}

// "Shift_JIS//TRANSLIT" loses its underscore and ends at the first slash, giving "SHIFTJIS".
std::string CanonicalCodePageName(std::string_view name) {
  std::string canonical;
  for (char c : name) {
    if (c == '/') break;  // iconv suffixes such as //TRANSLIT
    if (c == '-' || c == '_') continue;
    canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return canonical;
}

std::array<bool, 256> LeadBytesOf(const std::string& canonical) {
  std::array<bool, 256> lead{};
  static const char* const kShiftJis[] = {"CP932",   "MS932",  "WINDOWS31J", "SHIFTJIS", "SJIS",
                                          "MSKANJI", "IBM943", "SJISOPEN",   "SJISWIN"};
  static const char* const kOtherDbcs[] = {"CP936", "GBK",  "CP949",    "UHC",
                                           "CP950", "BIG5", "BIG5HKSCS"};
  for (const char* name : kShiftJis) {
    if (canonical == name) {
      // 0xA0 to 0xDF stay out of both ranges: the half-width katakana there are single bytes.
      for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
      for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
      return lead;
    }
  }
  for (const char* name : kOtherDbcs) {
    if (canonical == name) {
      for (int b = 0x81; b <= 0xFE; ++b) lead[b] = true;
      return lead;
    }
  }
  return lead;
}

std::string AsciiUpperCase(const CodePage& codePage, std::string_view text) {
  return MapSingleBytes(codePage, text, [](unsigned char b) {
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
  });
}

std::string AsciiLowerCase(const CodePage& codePage, std::string_view text) {
  return MapSingleBytes(codePage, text, [](unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
  });
}

}  // namespace platform
