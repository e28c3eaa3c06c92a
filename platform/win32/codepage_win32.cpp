#include <windows.h>

#include <array>
#include <string>

#include "platform/code_page.h"
#include "platform/win32/wide_text_win32.h"

namespace platform {

namespace {

CodePage Numbered(unsigned number) {
  std::array<bool, 256> lead{};
  for (int b = 0; b < 256; ++b) lead[b] = ::IsDBCSLeadByteEx(number, static_cast<BYTE>(b)) != FALSE;
  // Text always goes through the system's own conversion, whatever the code page.
  return CodePage(std::to_string(number), number, false, lead);
}

}  // namespace

struct NarrowConverter::Handle {};

CodePage CodePage::Utf8() { return Numbered(CP_UTF8); }

CodePage SystemCodePage() { return Numbered(::GetACP()); }

NarrowConverter::NarrowConverter(const CodePage& codePage) : codePage_(codePage) {}

NarrowConverter::~NarrowConverter() = default;

std::string NarrowConverter::Convert(const char16_t* units, std::size_t count) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
  return win32::ToNarrow({reinterpret_cast<const wchar_t*>(units), count}, codePage_.number());
}

// The system maps case in its ANSI code page, the only one the program
// passes. The Buff variants take a length, so bytes after an embedded NUL
// are mapped too.
std::string UpperCase(const CodePage&, std::string_view text) {
  std::string result(text);
  if (!result.empty()) ::CharUpperBuffA(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

std::string LowerCase(const CodePage&, std::string_view text) {
  std::string result(text);
  if (!result.empty()) ::CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

}  // namespace platform
