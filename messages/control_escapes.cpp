/*
 * Builds a printable copy of a byte string in one pass, testing each byte on its own.
 */
#include "messages/control_escapes.h"

namespace messages {

std::string EscapeControls(std::string_view bytes, EscapeStyle style) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string shown;
  for (const char c : bytes) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' && style == EscapeStyle::kOctal) {
      shown += "\\\\";
    } else if (b >= 0x20 && b != 0x7F) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (style == EscapeStyle::kOctal) {
      // Always three digits, so a digit that follows stays separate: 0x1B gives 0, 3, 3.
      shown += {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                static_cast<char>('0' + (b & 7))};
    } else {
      shown += {'\\', 'x', kHexDigits[b >> 4], kHexDigits[b & 15]};
    }
  }
  return shown;
}

}  // namespace messages
