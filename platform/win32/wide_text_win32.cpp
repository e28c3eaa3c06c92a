/*
 * Converts text between UTF-16 and a code page or UTF-8 in two passes: one system call measures
 * the result, a second fills a buffer of that size. The other conversions build on ToWide and
 * ToNarrow or add a check for loss. Both return an empty string for empty input and for a failed
 * conversion alike.
 */
#include "platform/win32/wide_text_win32.h"

namespace platform::win32 {

std::wstring ToWide(std::string_view bytes, UINT codePage) {
  // The system call treats a length of zero as an error, so empty text is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int units = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), units);
  return wide;
}

std::wstring ToWide(const UiText& text) {
  std::wstring wide;
  // Pieces are converted one by one because a single text can mix encodings.
  for (const UiText::Piece& piece : text.pieces())
    wide += ToWide(piece.bytes, piece.encoding == UiText::Encoding::kOwnUtf8 ? CP_UTF8 : CP_ACP);
  return wide;
}

bool ToCodePageExactly(const std::wstring& wide, std::string& narrow) {
  narrow.clear();
  if (wide.empty()) return true;
  BOOL usedDefault = FALSE;
  const int length = static_cast<int>(wide.size());
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                         0, nullptr, &usedDefault);
  if (size <= 0 || usedDefault) return false;
  narrow.assign(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, narrow.data(), size,
                        nullptr, &usedDefault);
  // Converting back catches a change that the default-character flag did not report; when this
  // gives false, `narrow` still holds the inexact text.
  return !usedDefault && ToWide(narrow, CP_ACP) == wide;
}

std::string ToNarrow(std::wstring_view wide, UINT codePage) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      ::WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string ToUtf8(const std::wstring& wide) { return ToNarrow(wide, CP_UTF8); }

std::string ToSystemCodePage(const std::wstring& wide) { return ToNarrow(wide, CP_ACP); }

bool IsSystemLeadByte(unsigned char b) { return ::IsDBCSLeadByte(b) != FALSE; }

}  // namespace platform::win32
