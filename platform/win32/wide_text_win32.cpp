#include "platform/win32/wide_text_win32.h"

namespace platform::win32 {

std::wstring ToWide(std::string_view bytes, UINT codePage) {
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
  for (const UiText::Piece& piece : text.pieces())
    wide += ToWide(piece.bytes,
                   piece.encoding == UiText::Encoding::kOwnUtf8 ? CP_UTF8 : CP_ACP);
  return wide;
}

}  // namespace platform::win32
