// CP932 as the build machine's glibc iconv has it, generated at build time
// (make_cp932_table.cpp): the web build's only code page beside UTF-8.
#pragma once

#include <cstdint>

namespace platform::web {

inline constexpr std::uint16_t kNoCp932Code = 0xFFFF;

// The code of the UTF-16 unit `unit` (never a surrogate): 0x00XX for the
// byte XX, 0xXXYY for the two bytes XX YY, kNoCp932Code where CP932 has none.
std::uint16_t Cp932Code(char16_t unit);

}  // namespace platform::web
