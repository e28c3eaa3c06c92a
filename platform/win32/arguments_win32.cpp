/*
 * Reads the program's arguments and its own path as UTF-16, then tries each in the ANSI code page:
 * ToCodePageExactly decides whether the narrow form will do or UTF-8 is needed.
 */
#include "platform/win32/arguments_win32.h"

#include <windows.h>

#include "common/command_line.h"
#include "platform/win32/path_text_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace platform::win32 {

std::vector<UserPath> CommandLineArguments() {
  std::vector<UserPath> arguments;
  const std::vector<std::wstring> wide =
      SplitCommandLineOf(std::wstring_view(::GetCommandLineW()));
  // Element 0 is the program path, which is never used as an argument.
  for (std::size_t i = 1; i < wide.size(); ++i) {
    std::string narrow;
    if (ToCodePageExactly(wide[i], narrow))
      arguments.emplace_back(std::move(narrow));
    else
      arguments.push_back(UserPath::Utf8(ToUtf8(wide[i])));
  }
  return arguments;
}

std::optional<std::string> ProgramFolderOutsideCodePage() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::nullopt;
    // A path that does not fit is cut short and n is then the buffer's size, so only a smaller n
    // means a whole path; otherwise the call is repeated with twice the room.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string narrow;
  if (ToCodePageExactly(path, narrow)) return std::nullopt;
  const std::string utf8 = ToUtf8(path);
  // No lead byte test is needed: in UTF-8 a byte 0x5C is always a backslash.
  const std::size_t folderLength = FolderPartLength(utf8, nullptr);
  return utf8.substr(0, folderLength > 0 ? folderLength - 1 : 0);
}

}  // namespace platform::win32
