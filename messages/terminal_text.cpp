/*
 * Joins a text's pieces in order: own UTF-8 pieces are translated first and then converted to the
 * code page, other pieces are copied byte for byte.
 */
#include "messages/terminal_text.h"

#include "messages/user_language.h"
#include "platform/code_page.h"

namespace messages {

std::string TerminalText(const UiText& text, const platform::CodePage& codePage,
                         const Language& language) {
  std::string bytes;
  for (const UiText::Piece& piece : text.pieces())
    bytes += piece.encoding == UiText::Encoding::kOwnUtf8
                 ? platform::OwnTextToCodePage(language.Of(piece.bytes), codePage)
                 : piece.bytes;
  return bytes;
}

}  // namespace messages
