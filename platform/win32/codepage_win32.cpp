#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {

bool IsLeadByte(unsigned char b) { return ::IsDBCSLeadByte(b) != FALSE; }

std::string WideToNarrow(const char16_t* units, std::size_t count) {
  if (count == 0) return {};
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
  const auto* wide = reinterpret_cast<const wchar_t*>(units);
  const int length = static_cast<int>(count);
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

// Text always goes through the system's own conversion, whatever the code page.
bool WideToNarrowIsUtf8() { return false; }

std::size_t TakeReplacedCharacterCount() { return 0; }

// The Buff variants take a length, so bytes after an embedded NUL are mapped too.
std::string UpperCase(std::string_view text) {
  std::string result(text);
  if (!result.empty()) ::CharUpperBuffA(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  if (!result.empty()) ::CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

}  // namespace platform
