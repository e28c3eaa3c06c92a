// The system code page on POSIX: the locale's character set, converted to
// through iconv, with UTF-8 handled directly because it is the common case.

#include "platform/posix/codepage_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

enum class Kind { kUtf8, kOther };

struct CodePage {
  std::string name;  // as given to iconv
  Kind kind = Kind::kUtf8;
  std::array<bool, 256> lead{};
  bool hasLeadBytes = false;
  // Counts the selections, so that each thread's conversion handle knows
  // when it was opened for an earlier code page.
  unsigned generation = 0;
};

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

// The locale's character set. The plain C locale only knows ASCII, which
// would turn every Japanese note into "?"; UTF-8 stands in for it.
std::string LocaleCodePage() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  std::string name = codeset != nullptr ? codeset : "";
  if (IsAsciiOnly(Canonical(name))) return "UTF-8";
  return name;
}

void Select(CodePage& page, const std::string& name, bool fallBackToUtf8) {
  const std::string canonical = Canonical(name);
  CodePage next;
  next.name = name;
  if (canonical != "UTF8") {
    next.kind = Kind::kOther;
    // Opened here only to know that iconv has it; each thread opens its own.
    const iconv_t probe = iconv_open(name.c_str(), WideName());
    if (probe == kNoHandle) {
      if (!fallBackToUtf8) throw std::invalid_argument("unknown code page: " + name);
      next = CodePage{};
      next.name = "UTF-8";
    } else {
      iconv_close(probe);
    }
  }
  FillLeadBytes(Canonical(next.name), next.lead);
  for (bool isLead : next.lead) next.hasLeadBytes = next.hasLeadBytes || isLead;
  next.generation = page.generation + 1;
  page = next;
}

CodePage& Current() {
  static CodePage page = [] {
    CodePage initial;
    Select(initial, LocaleCodePage(), true);
    return initial;
  }();
  return page;
}

// An iconv handle keeps conversion state, so threads cannot share one: each
// thread converts through its own, opened for the code page in use and
// closed when the thread ends.
class ThreadConverter {
 public:
  ~ThreadConverter() {
    if (cd_ != kNoHandle) iconv_close(cd_);
  }
  iconv_t For(const CodePage& page) {
    if (cd_ != kNoHandle && generation_ == page.generation) return cd_;
    if (cd_ != kNoHandle) iconv_close(cd_);
    cd_ = iconv_open(page.name.c_str(), WideName());
    generation_ = page.generation;
    return cd_;
  }

 private:
  iconv_t cd_ = kNoHandle;
  unsigned generation_ = 0;
};

thread_local ThreadConverter converter;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string WideToUtf8(const char16_t* units, std::size_t count) {
  std::string out(count * 3, '\0');
  char* o = out.data();
  std::size_t i = 0;
  while (i < count) {
    const char16_t u = units[i];
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      ++i;
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
      ++i;
    } else if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
      const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
      i += 2;
    } else {
      // A lone surrogate has no UTF-8 form: U+FFFD stands in for it.
      const char16_t c = (IsHighSurrogate(u) || IsLowSurrogate(u)) ? char16_t{0xFFFD} : u;
      *o++ = static_cast<char>(0xE0 | (c >> 12));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

// Characters replaced on this thread since the count was last taken.
thread_local std::size_t replacedCharacters = 0;

// The whole buffer goes through iconv at once; a character the code page
// cannot express (or a lone surrogate) becomes "?" and the conversion goes on
// after it, so the cost stays linear.
std::string WideToOther(iconv_t cd, const char16_t* units, std::size_t count) {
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
    ++replacedCharacters;
  }
  out.resize(done);
  return out;
}

// Walks `text` character by character; `map` sees single-byte characters only.
template <class Map>
std::string MapSingleBytes(std::string_view text, Map map) {
  const CodePage& page = Current();
  std::string out(text);
  if (!page.hasLeadBytes) {
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
  }
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    if (page.lead[b]) {
      ++i;  // the second byte belongs to this character
      continue;
    }
    out[i] = static_cast<char>(map(b));
  }
  return out;
}

// Decodes well-formed UTF-8; anything else becomes U+FFFD.
std::vector<char16_t> Utf8ToWide(std::string_view utf8) {
  std::vector<char16_t> units;
  units.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  auto cont = [&](std::size_t k) {
    return k < n && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
      cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      cp = ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((b & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
           (utf8[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return units;
}

}  // namespace

namespace platform {

bool IsLeadByte(unsigned char b) { return Current().lead[b]; }

std::string WideToNarrow(const char16_t* units, std::size_t count) {
  const CodePage& page = Current();
  if (count == 0) return {};
  if (page.kind == Kind::kUtf8) return WideToUtf8(units, count);
  const iconv_t cd = converter.For(page);
  // Only a system out of memory refuses what it opened for the selection.
  if (cd == kNoHandle) throw std::bad_alloc();
  return WideToOther(cd, units, count);
}

bool WideToNarrowIsUtf8() { return Current().kind == Kind::kUtf8; }

std::size_t TakeReplacedCharacterCount() { return std::exchange(replacedCharacters, 0); }

// The POSIX stand-in for the locale's case mapping: ASCII letters only, and
// never the second byte of a double-byte character.
std::string UpperCase(std::string_view text) {
  return MapSingleBytes(text, [](unsigned char b) {
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
  });
}

std::string LowerCase(std::string_view text) {
  return MapSingleBytes(text, [](unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
  });
}

}  // namespace platform

namespace platform::posix {

void SelectCodePage(const std::string& iconvName) {
  if (iconvName.empty())
    Select(Current(), LocaleCodePage(), true);
  else
    Select(Current(), iconvName, false);
}

std::string CurrentCodePage() { return Current().name; }

std::string OwnTextToCodePage(std::string_view utf8) {
  if (Current().kind == Kind::kUtf8) return std::string(utf8);
  const std::vector<char16_t> units = Utf8ToWide(utf8);
  return platform::WideToNarrow(units.data(), units.size());
}

}  // namespace platform::posix
