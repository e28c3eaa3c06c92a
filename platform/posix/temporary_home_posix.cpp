/*
 * Picks the folder for temporary data: TMPDIR when it is usable, else "/tmp/". A rejected TMPDIR
 * is handed back in passedOver with its reason in why; both stay empty when the variable is unset
 * or empty.
 */
#include "platform/temporary_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace platform {
namespace {

// The system's reason why `folder` cannot take a scratch folder, or Ok.
Status WhyUnusable(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return Status::Error(errno);
  if (!S_ISDIR(info.st_mode)) return Status::Error(ENOTDIR);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return Status::Error(errno);
  return Status::Ok();
}

}  // namespace

TemporaryHome FindTemporaryHome() { return FindTemporaryHome(std::getenv("TMPDIR")); }

TemporaryHome FindTemporaryHome(const char* tmpdir) {
  TemporaryHome home{"/tmp/", {}, {}};
  if (tmpdir == nullptr || tmpdir[0] == '\0') return home;
  // A relative path is refused with EINVAL without being looked up.
  Status why = tmpdir[0] == '/' ? WhyUnusable(tmpdir) : Status::Error(EINVAL);
  if (why.ok()) return {WithTrailingSeparator(tmpdir), {}, {}};
  home.passedOver = tmpdir;
  home.why = std::move(why);
  return home;
}

}  // namespace platform
