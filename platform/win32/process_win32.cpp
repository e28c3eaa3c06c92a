/*
 * Locates the running program and its folder, cuts and completes folder paths, and converts OEM
 * text to the system code page.
 */
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/path_text_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace platform {

std::string ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result that fills the buffer may have been cut short.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    // Doubles from MAX_PATH, 260 to 520 and on, until the path fits with its terminator.
    path.resize(path.size() * 2);
  }
}

// Keeps the last separator; a bare name gives an empty string.
std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, win32::FolderPartLength(path, &win32::IsSystemLeadByte)));
}

std::string ProgramFolder() { return FolderOf(ExecutablePath()); }

char PathSeparator() { return '\\'; }

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string OemToSystem(std::string_view text) {
  if (text.empty()) return {};
  std::string source(text);
  // The conversion maps byte for byte, so the result has the source's length.
  std::string converted(source.size(), '\0');
  ::OemToCharBuffA(source.data(), converted.data(), static_cast<DWORD>(source.size()));
  return converted;
}

}  // namespace platform
