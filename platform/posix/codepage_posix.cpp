// Code pages on POSIX: character sets converted to through iconv, with
// UTF-8 handled directly because it is the common case.

#include "platform/posix/codepage_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

#include "common/utf8.h"

namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

// Upper case without separators, so that "Shift_JIS", "SHIFT-JIS" and
// "shiftjis" compare equal.
std::string Canonical(std::string_view name) {
  std::string canonical;
  for (char c : name) {
    if (c == '/') break;  // iconv suffixes such as //TRANSLIT
    if (c == '-' || c == '_') continue;
    canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return canonical;
}

bool IsAsciiOnly(const std::string& canonical) {
  return canonical.empty() || canonical == "ANSIX3.41968" || canonical == "ASCII" ||
         canonical == "USASCII" || canonical == "646" || canonical == "POSIX" || canonical == "C";
}

// Lead bytes of the double-byte code pages the program may meet. Every other
// character set counts as one without lead bytes.
void FillLeadBytes(const std::string& canonical, std::array<bool, 256>& lead) {
  lead.fill(false);
  static const char* const kShiftJis[] = {"CP932",   "MS932",  "WINDOWS31J", "SHIFTJIS", "SJIS",
                                          "MSKANJI", "IBM943", "SJISOPEN",   "SJISWIN"};
  static const char* const kOtherDbcs[] = {"CP936", "GBK",  "CP949",    "UHC",
                                           "CP950", "BIG5", "BIG5HKSCS"};
  for (const char* name : kShiftJis) {
    if (canonical == name) {
      for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
      for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
      return;
    }
  }
  for (const char* name : kOtherDbcs) {
    if (canonical == name) {
      for (int b = 0x81; b <= 0xFE; ++b) lead[b] = true;
      return;
    }
  }
}

const char* WideName() {
  return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string WideToUtf8(const char16_t* units, std::size_t count) {
  std::string out(count * 3, '\0');
  char* o = out.data();
  std::size_t i = 0;
  while (i < count) {
    const char16_t u = units[i++];
    char32_t c = u;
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

// The whole buffer goes through iconv at once; a character the code page
// cannot express (or a lone surrogate) becomes "?" and the conversion goes on
// after it, so the cost stays linear.
std::string WideToOther(iconv_t cd, const char16_t* units, std::size_t count,
                        std::size_t& replaced) {
  std::string out(count * 2 + 16, '\0');
  char* in = const_cast<char*>(reinterpret_cast<const char*>(units));
  std::size_t inLeft = count * sizeof(char16_t);
  std::size_t done = 0;  // bytes of `out` written
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  for (;;) {
    char* o = out.data() + done;
    std::size_t outLeft = out.size() - done;
    const bool flushing = inLeft == 0;  // ends any shift state
    const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &o, &outLeft)
                                   : iconv(cd, &in, &inLeft, &o, &outLeft);
    const int error = errno;
    done = static_cast<std::size_t>(o - out.data());
    if (r != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (error == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (flushing || (error != EILSEQ && error != EINVAL)) break;  // nothing better to do
    // Skip the unit, or the pair, that the code page cannot take.
    const char16_t* at = reinterpret_cast<const char16_t*>(in);
    std::size_t skip = 1;
    if (inLeft >= 2 * sizeof(char16_t) && IsHighSurrogate(at[0]) && IsLowSurrogate(at[1])) skip = 2;
    skip = std::min(skip * sizeof(char16_t), inLeft);
    in += skip;
    inLeft -= skip;
    if (done == out.size()) out.resize(out.size() * 2);
    out[done++] = '?';
    ++replaced;
  }
  out.resize(done);
  return out;
}

// Walks `text` character by character; `map` sees single-byte characters only.
template <class Map>
std::string MapSingleBytes(const platform::CodePage& codePage, std::string_view text, Map map) {
  std::string out(text);
  if (!codePage.hasLeadBytes()) {
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
  }
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    if (codePage.IsLeadByte(b)) {
      ++i;  // the second byte belongs to this character
      continue;
    }
    out[i] = static_cast<char>(map(b));
  }
  return out;
}

// How many bytes an ill-formed sequence at `p` gives up for its one U+FFFD:
// all that its lead byte (0xC2 to 0xF4) asks for where they are there and
// continuation bytes (an overlong form, a surrogate, past U+10FFFF), else
// the one byte.
std::size_t IllFormedLength(const unsigned char* p, const unsigned char* end) {
  if (p[0] < 0xC2 || p[0] > 0xF4) return 1;
  const std::size_t length = utf8::LengthByLead(p[0]);
  if (static_cast<std::size_t>(end - p) < length) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((p[k] & 0xC0) != 0x80) return 1;
  return length;
}

// Decodes well-formed UTF-8; anything else becomes U+FFFD.
std::vector<char16_t> Utf8ToWide(std::string_view utf8) {
  std::vector<char16_t> units;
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

platform::CodePage Make(const std::string& name) {
  const std::string canonical = Canonical(name);
  std::array<bool, 256> lead;
  FillLeadBytes(canonical, lead);
  return platform::CodePage(name, 0, canonical == "UTF8", lead);
}

}  // namespace

namespace platform {

struct NarrowConverter::Handle {
  iconv_t cd = kNoHandle;
  ~Handle() {
    if (cd != kNoHandle) iconv_close(cd);
  }
};

CodePage CodePage::Utf8() { return Make("UTF-8"); }

// The plain C locale only knows ASCII, which would turn every Japanese note
// into "?"; UTF-8 stands in for it, and for a character set iconv lacks.
CodePage SystemCodePage() {
  const char* codeset = nl_langinfo(CODESET);
  const std::string name = codeset != nullptr ? codeset : "";
  if (IsAsciiOnly(Canonical(name))) return CodePage::Utf8();
  try {
    return posix::CodePageNamed(name);
  } catch (const std::invalid_argument&) {
    return CodePage::Utf8();
  }
}

NarrowConverter::NarrowConverter(const CodePage& codePage)
    : codePage_(codePage), handle_(std::make_unique<Handle>()) {}

NarrowConverter::~NarrowConverter() = default;

std::string NarrowConverter::Convert(const char16_t* units, std::size_t count) {
  if (count == 0) return {};
  if (codePage_.convertsAsUtf8()) return WideToUtf8(units, count);
  // An iconv handle keeps conversion state: each converter has its own.
  if (handle_->cd == kNoHandle) handle_->cd = iconv_open(codePage_.name().c_str(), WideName());
  // Only a system out of memory refuses what CodePageNamed opened.
  if (handle_->cd == kNoHandle) throw std::bad_alloc();
  return WideToOther(handle_->cd, units, count, replaced_);
}

// The POSIX stand-in for the locale's case mapping: ASCII letters only, and
// never the second byte of a double-byte character.
std::string UpperCase(const CodePage& codePage, std::string_view text) {
  return MapSingleBytes(codePage, text, [](unsigned char b) {
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
  });
}

std::string LowerCase(const CodePage& codePage, std::string_view text) {
  return MapSingleBytes(codePage, text, [](unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
  });
}

}  // namespace platform

namespace platform::posix {

CodePage CodePageNamed(const std::string& iconvName) {
  if (Canonical(iconvName) != "UTF8") {
    // Opened here only to know that iconv has it; each converter opens its own.
    const iconv_t probe = iconv_open(iconvName.c_str(), WideName());
    if (probe == kNoHandle) throw std::invalid_argument("unknown code page: " + iconvName);
    iconv_close(probe);
  }
  return Make(iconvName);
}

std::string OwnTextToCodePage(std::string_view utf8, const CodePage& codePage) {
  if (codePage.convertsAsUtf8()) return std::string(utf8);
  const std::vector<char16_t> units = Utf8ToWide(utf8);
  return WideToNarrow(codePage, units.data(), units.size());
}

}  // namespace platform::posix
