// The lock is flock(2) on a file that stays in place: removing it would let a
// third run lock a new file while the second still holds the old one.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_operations.h"
#include "platform/platform.h"

namespace platform {
namespace {

class FileLock : public ProcessLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override { ::close(fd_); }  // closing releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath) {
  const int fd =
      ::open(lockFilePath.bytes().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return nullptr;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return nullptr;
    }
  }
  return std::make_unique<FileLock>(fd);
}

}  // namespace platform
