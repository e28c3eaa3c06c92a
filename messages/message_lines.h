// Messages and reports as every host shows them on a line after
// "title: subject: ": in the language given (the user's unless told), in
// the code page given, control characters escaped so that a name can
// neither split nor colour the line.
#pragma once

#include <string>
#include <vector>

#include "common/ui_text.h"
#include "messages/user_language.h"
#include "platform/code_page.h"

namespace messages {

// A message, without its line end.
std::string MessageLine(const UiText& text, const platform::CodePage& codePage,
                        const Language& language = Language::User());

// A report: one line per line of the report, after "caption: " (nothing
// when the caption is empty), without their line ends; the report's
// trailing line ends add no empty lines.
std::vector<std::string> ReportLines(const UiText& text, const UiText& caption,
                                     const platform::CodePage& codePage,
                                     const Language& language = Language::User());

}  // namespace messages
