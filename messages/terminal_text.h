// A text as a terminal shows it: the program's own pieces in the language
// given (the user's unless told), all of it in the code page given (where
// its other pieces are already).
#pragma once

#include <string>

#include "common/ui_text.h"
#include "messages/user_language.h"
#include "platform/code_page.h"

namespace messages {

std::string TerminalText(const UiText& text, const platform::CodePage& codePage,
                         const Language& language = Language::User());

}  // namespace messages
