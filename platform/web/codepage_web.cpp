// Code pages in the web build: UTF-8, and CP932 for a notes file as
// Japanese Windows writes it, converted through a table generated from the
// build machine's iconv (emscripten's iconv has Shift_JIS, not CP932). The
// host's locale plays no part: a page or a package names its code page.
#include <array>
#include <string>

#include "platform/code_page.h"
#include "platform/unicode_text.h"
#include "platform/web/cp932_table.h"

namespace platform {
namespace {

CodePage Make(const std::string& name) {
  const std::string canonical = CanonicalCodePageName(name);
  return CodePage(name, 0, canonical == "UTF8", LeadBytesOf(canonical));
}

bool IsCp932(const CodePage& codePage) { return CanonicalCodePageName(codePage.name()) == "CP932"; }

// Each unit (or surrogate pair) CP932 has no code for becomes "?", counted,
// as the POSIX build's iconv conversion does.
std::string WideToCp932(const char16_t* units, std::size_t count, std::size_t& replaced) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    const std::uint16_t code =
        IsHighSurrogate(u) || IsLowSurrogate(u) ? web::kNoCp932Code : web::Cp932Code(u);
    if (code == web::kNoCp932Code) {
      if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(units[i + 1])) ++i;
      out += '?';
      ++replaced;
    } else if (code > 0xFF) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

}  // namespace

struct NarrowConverter::Handle {};

CodePage CodePage::Utf8() { return Make("UTF-8"); }

CodePage SystemCodePage() { return CodePage::Utf8(); }

std::optional<CodePage> KnownCodePage(const std::string& name) {
  const std::string canonical = CanonicalCodePageName(name);
  if (canonical == "UTF8" || canonical == "CP932") return Make(name);
  return std::nullopt;
}

NarrowConverter::NarrowConverter(const CodePage& codePage) : codePage_(codePage) {}

NarrowConverter::~NarrowConverter() = default;

std::string NarrowConverter::Convert(const char16_t* units, std::size_t count) {
  if (count == 0) return {};
  if (IsCp932(codePage_)) return WideToCp932(units, count, replaced_);
  return WideToUtf8(units, count);  // KnownCodePage makes no other
}

std::string UpperCase(const CodePage& codePage, std::string_view text) {
  return AsciiUpperCase(codePage, text);
}

std::string LowerCase(const CodePage& codePage, std::string_view text) {
  return AsciiLowerCase(codePage, text);
}

}  // namespace platform
