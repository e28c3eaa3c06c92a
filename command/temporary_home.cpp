/*
 * Accepts TMPDIR only after checking it, and otherwise falls back to /tmp/, returning the refused
 * value and reason for the caller to report.
 */
#include "command/temporary_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace command {
namespace {

// The system's reason why `folder` cannot take a scratch folder, or empty.
std::string WhyUnusable(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  // AT_EACCESS tests the effective user, whose rights apply when files are created.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return std::strerror(errno);
  return {};
}

}  // namespace

TemporaryHome FindTemporaryHome(const char* tmpdir) {
  TemporaryHome home{"/tmp/", {}, {}};
  // Unset or empty counts as no choice, so nothing is reported as passed over.
  if (tmpdir == nullptr || tmpdir[0] == '\0') return home;
  // A relative path is refused as EINVAL without looking at the disk.
  std::string why = tmpdir[0] == '/' ? WhyUnusable(tmpdir) : std::strerror(EINVAL);
  if (why.empty()) return {platform::WithTrailingSeparator(tmpdir), {}, {}};
  home.passedOver = tmpdir;
  home.why = std::move(why);
  return home;
}

}  // namespace command
