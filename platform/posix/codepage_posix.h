// Code pages on POSIX: character sets iconv knows by name. Tests choose
// one (for example CP932) to run the pipeline as on Japanese Windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace platform::posix {

// The code page iconv knows as `iconvName` ("UTF-8", "CP932"). Raises
// std::invalid_argument when iconv does not know it.
CodePage CodePageNamed(const std::string& iconvName);

}  // namespace platform::posix
