#include <windows.h>

#include <string>

#include "platform/platform.h"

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
    path.resize(path.size() * 2);
  }
}

// Up to the last "\" or ":" that is a character of its own: 0x5C is also a
// valid second byte of a double-byte character.
std::string FolderOf(std::string_view path) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == ':') end = i + 1;
  }
  return std::string(path.substr(0, end));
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
  std::string converted(source.size(), '\0');
  ::OemToCharBuffA(source.data(), converted.data(), static_cast<DWORD>(source.size()));
  return converted;
}

}  // namespace platform
