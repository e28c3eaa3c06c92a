// Paths for the wide file functions at any length. Below the limit a path
// goes to the system as it is; at or over it, in its "\\?\" form.
#pragma once

#include <windows.h>

#include <string>

#include "common/user_path.h"

namespace platform::win32 {

// A full path of this many characters or more fails without the "\\?\" form.
inline constexpr std::size_t kPathLimit = MAX_PATH;
// CreateDirectory keeps room for an 8.3 name below MAX_PATH.
inline constexpr std::size_t kFolderPathLimit = MAX_PATH - 12;

// The user's path in UTF-16, from whichever encoding it is in: for a
// code-page path that is what the ANSI functions would do themselves.
std::wstring Wide(const UserPath& path);
// The "\\?\" form of the path's full form when that reaches `limit`;
// empty below it.
std::wstring LongForm(const UserPath& path, std::size_t limit = kPathLimit);
// LongForm where there is one, else Wide.
std::wstring WidePath(const UserPath& path, std::size_t limit = kPathLimit);

}  // namespace platform::win32
