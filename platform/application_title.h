// The caption of the program's message boxes.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

// The executable's file name from the OEM code page, cut at its first ".",
// lower case from its second byte on, in `codePage` (the system's).
std::string ApplicationTitleOf(std::string_view executablePath, const platform::CodePage& codePage);
