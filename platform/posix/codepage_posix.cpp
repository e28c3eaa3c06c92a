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

#include "platform/unicode_text.h"

namespace {

using platform::CanonicalCodePageName;
using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

bool IsAsciiOnly(const std::string& canonical) {
  return canonical.empty() || canonical == "ANSIX3.41968" || canonical == "ASCII" ||
         canonical == "USASCII" || canonical == "646" || canonical == "POSIX" || canonical == "C";
}

const char* WideName() {
  return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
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

platform::CodePage Make(const std::string& name) {
  const std::string canonical = CanonicalCodePageName(name);
  return platform::CodePage(name, 0, canonical == "UTF8", platform::LeadBytesOf(canonical));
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
  if (IsAsciiOnly(CanonicalCodePageName(name))) return CodePage::Utf8();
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
  return AsciiUpperCase(codePage, text);
}

std::string LowerCase(const CodePage& codePage, std::string_view text) {
  return AsciiLowerCase(codePage, text);
}

}  // namespace platform

namespace platform::posix {

CodePage CodePageNamed(const std::string& iconvName) {
  if (CanonicalCodePageName(iconvName) != "UTF8") {
    // Opened here only to know that iconv has it; each converter opens its own.
    const iconv_t probe = iconv_open(iconvName.c_str(), WideName());
    if (probe == kNoHandle) throw std::invalid_argument("unknown code page: " + iconvName);
    iconv_close(probe);
  }
  return Make(iconvName);
}

}  // namespace platform::posix

namespace platform {

std::optional<CodePage> KnownCodePage(const std::string& name) {
  try {
    return posix::CodePageNamed(name);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace platform
