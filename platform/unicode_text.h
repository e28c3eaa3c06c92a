// UTF-16 and UTF-8, and the lead bytes of the double-byte code pages: what
// every platform's code page conversion shares.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace platform {

bool IsHighSurrogate(char16_t u);
bool IsLowSurrogate(char16_t u);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(const char16_t* units, std::size_t count);
// Well-formed UTF-8 as UTF-16; anything else becomes U+FFFD, one for each
// maximal ill-formed sequence.
std::vector<char16_t> Utf8ToWide(std::string_view utf8);

// Upper case without separators, so that "Shift_JIS", "SHIFT-JIS" and
// "shiftjis" compare equal; an iconv suffix ("//TRANSLIT") is dropped.
std::string CanonicalCodePageName(std::string_view name);
// The lead bytes of the double-byte code page of that canonical name (the
// Shift_JIS family, GBK, UHC, Big5); none for any other.
std::array<bool, 256> LeadBytesOf(const std::string& canonical);

// ASCII case mapping that never touches the second byte of a double-byte
// character (the POSIX and web builds' UpperCase and LowerCase).
std::string AsciiUpperCase(const CodePage& codePage, std::string_view text);
std::string AsciiLowerCase(const CodePage& codePage, std::string_view text);

}  // namespace platform
