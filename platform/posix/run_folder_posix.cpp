#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

int OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool Lock(int fd, int how) {
  while (::flock(fd, how) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when `path` still names the folder open as `fd`: another run may have
// removed it as abandoned between its making and its locking.
bool StillNames(const std::string& path, int fd) {
  struct stat atPath, opened;
  return ::lstat(path.c_str(), &atPath) == 0 && ::fstat(fd, &opened) == 0 &&
         atPath.st_dev == opened.st_dev && atPath.st_ino == opened.st_ino;
}

bool IsRunFolderName(const char* name) {
  const std::size_t prefix = std::strlen(kRunFolderPrefix);
  return std::strncmp(name, kRunFolderPrefix, prefix) == 0 && std::strlen(name) == prefix + 6;
}

}  // namespace

void RemoveAbandonedRunFolders(const std::string& home) {
  std::vector<std::string> candidates;
  if (DIR* folder = ::opendir(home.c_str())) {
    while (const dirent* entry = ::readdir(folder))
      if (IsRunFolderName(entry->d_name)) candidates.push_back(home + entry->d_name);
    ::closedir(folder);
  }
  for (const std::string& path : candidates) {
    const int fd = OpenFolder(path);
    if (fd < 0) continue;
    // Held: a living run's. Free: its run ended without removing it. The
    // lock is kept while removing, so that a run just made under this name
    // sees, once it has its lock, that its folder is gone and makes another.
    if (Lock(fd, LOCK_EX | LOCK_NB) && StillNames(path, fd)) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    ::close(fd);
  }
}

Result<std::unique_ptr<RunFolder>> RunFolder::Make(const std::string& home) {
  using Made = Result<std::unique_ptr<RunFolder>>;
  RemoveAbandonedRunFolders(home);
  int error = EAGAIN;
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string path = home + kRunFolderPrefix + "XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) return Made::Error(errno);
    // Until it is locked, another run starting at the same time may take the
    // new folder for an abandoned one and remove it: then another is made.
    const int fd = OpenFolder(path);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (Lock(fd, LOCK_EX) && StillNames(path, fd))
      return Made::Of(std::unique_ptr<RunFolder>(new RunFolder(std::move(path), fd)));
    ::close(fd);
  }
  return Made::Error(error);
}

RunFolder::~RunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  ::close(fd_);
}

}  // namespace platform
