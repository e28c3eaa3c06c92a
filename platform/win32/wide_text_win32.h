// The system's wide-character interface shows every text correctly whatever
// the system code page: our own texts are UTF-8, paths and archiver reports
// are in the system code page, and each is converted from its own encoding.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/ui_text.h"

namespace platform::win32 {

std::wstring ToWide(std::string_view bytes, UINT codePage);
std::wstring ToWide(const UiText& text);
// The system code page's form of `wide`, when there is one that converts
// back to `wide` exactly: no character missing from the code page, none
// replaced by a look-alike (best fit would turn U+00A5 into "\" in code
// page 932, changing what a path means).
bool ToCodePageExactly(const std::wstring& wide, std::string& narrow);
// UTF-16 to `codePage`, with its default character (or a best fit) for
// what it lacks.
std::string ToNarrow(std::wstring_view wide, UINT codePage);
// UTF-16 to UTF-8, for texts the code page cannot hold.
std::string ToUtf8(const std::wstring& wide);
// UTF-16 to the system code page, which names files, with its default
// character (or a best fit) for what it lacks.
std::string ToSystemCodePage(const std::wstring& wide);
// True when `b` starts a double-byte character of the system code page.
bool IsSystemLeadByte(unsigned char b);

}  // namespace platform::win32
