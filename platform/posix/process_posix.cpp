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

bool IsPathSeparator(char c) { return c == '/'; }

char PathSeparator() { return '/'; }

std::string OemToSystem(std::string_view text) { return std::string(text); }

}  // namespace platform
