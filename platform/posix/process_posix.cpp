#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace platform {

std::string ExecutablePath() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// "/" is never part of a multibyte character in any code page a POSIX
// system uses for file names, so it always ends a folder, whatever the byte
// before it is.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ProgramFolder() { return FolderOf(ExecutablePath()); }

char PathSeparator() { return '/'; }

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string OemToSystem(std::string_view text) { return std::string(text); }

}  // namespace platform
