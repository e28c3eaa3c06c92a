// A text as a terminal shows it: the program's own pieces in the user's
// language, all of it in the system code page.
#pragma once

#include <string>

#include "common/ui_text.h"

namespace messages {

std::string TerminalText(const UiText& text);

// The code page TerminalText writes in, as an iconv name ("UTF-8", "CP932"),
// for a host that has to decode its texts.
std::string TerminalCodePage();

}  // namespace messages
