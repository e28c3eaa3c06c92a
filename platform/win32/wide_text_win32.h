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

}  // namespace platform::win32
