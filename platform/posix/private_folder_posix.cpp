/*
 * Chooses where scratch data can go. ScratchHome keeps the program's folder if the effective user
 * can write and enter it; otherwise it takes the first candidate that passes
 * IsOrMadePrivateFolder.
 */
#include "platform/posix/private_folder_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace platform {
namespace posix {
namespace {

bool IsAbsolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

}  // namespace

std::vector<std::string> PrivateFolderCandidates(const char* runtimeDir, const char* temporaryDir,
                                                 uid_t user) {
  std::vector<std::string> folders;
  if (IsAbsolute(runtimeDir))
    folders.push_back(WithTrailingSeparator(runtimeDir) + "orvindalmquessa/");
  const std::string temporary = IsAbsolute(temporaryDir) ? temporaryDir : "/tmp";
  // With no usable temporary folder set, user 1000 gets "/tmp/orvindalmquessa-1000/"; the number
  // keeps users apart in a shared folder.
  folders.push_back(WithTrailingSeparator(temporary) + "orvindalmquessa-" + std::to_string(user) +
                    "/");
  return folders;
}

bool IsOrMadePrivateFolder(const std::string& folder) {
  // Without the trailing "/", lstat looks at a link itself rather than at
  // the folder it points to.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // An existing name goes on to the checks below. mkdir makes one level only, so a missing parent
  // fails here and the next candidate is tried.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  // The mask includes the set-id and sticky bits, so 01700 is refused as well as 0755.
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 07777) == 0700;
}

}  // namespace posix

std::string ScratchHome(const std::string& programFolder) {
  if (::faccessat(AT_FDCWD, programFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
    return programFolder;
  for (const std::string& folder : posix::PrivateFolderCandidates(
           std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), ::geteuid())) {
    if (posix::IsOrMadePrivateFolder(folder)) return folder;
  }
  return programFolder;
}

}  // namespace platform
