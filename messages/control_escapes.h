// Control characters shown as escapes, so that a name or a switch as typed
// can neither split nor colour the line of a message that shows it.
#pragma once

#include <string>
#include <string_view>

namespace messages {

enum class EscapeStyle {
  kHex,    // "\x1b"; a backslash stays as it is (names of files)
  kOctal,  // "\033", and a backslash doubled (switches, as getopt's users read them)
};

// `bytes` with each byte below 0x20 and DEL as an escape: "\n", "\t" and
// "\r" by name, any other by its number in `style`.
std::string EscapeControls(std::string_view bytes, EscapeStyle style = EscapeStyle::kHex);

}  // namespace messages
