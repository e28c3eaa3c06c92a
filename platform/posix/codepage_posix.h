// The POSIX system code page is the locale's character set. Tests choose
// another one (for example CP932) to run the pipeline as on Japanese Windows.
#pragma once

#include <string>
#include <string_view>

namespace platform::posix {

// Selects the code page by iconv name ("UTF-8", "CP932"). An empty name
// returns to the locale's.
void SelectCodePage(const std::string& iconvName);
// The code page in use, as an iconv name.
std::string CurrentCodePage();
// The program's own UTF-8 text in the code page in use (for the terminal).
std::string OwnTextToCodePage(std::string_view utf8);

}  // namespace platform::posix
