/*
 * Answers questions about path arguments with direct system calls: whether something is there, is
 * a folder or can be read, how large it is, how it starts and which files lie below it. It also
 * copies standard input into a new file. The functions share no state of their own and need no
 * order of calls. Those that give a reason return the text for errno, and an empty string means
 * success.
 */
#include "platform/posix/command/deck_files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/posix/command/interrupt_posix.h"

namespace platform::posix {

std::string WhyNotReadable(const std::string& path) {
  // Not held up by a pipe that nobody writes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat info;
  // Opening a folder read-only succeeds, so a folder is turned into EISDIR here; 0 means no error
  // so far.
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  // Reading a byte finds what opening does not, such as a folder's refusal.
  char byte;
  // An empty file gives 0 here, not -1, and so counts as readable. The error is kept in a variable
  // because close may change errno.
  if (error == 0 && ::read(fd, &byte, 1) < 0) error = errno;
  ::close(fd);
  return error == 0 ? std::string() : std::strerror(error);
}

std::string WhyMissing(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? std::string() : std::strerror(errno);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path().native());
  }
  // Directory iteration has no fixed order; sorting by bytes gives the same list on each run over
  // the same files.
  std::sort(files.begin(), files.end());
  return files;
}

std::uint64_t FileSize(const std::string& path) {
  struct stat info;
  // An empty file gives 0 as well, so 0 alone does not show a failure.
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::string FirstBytes(const std::string& path, std::size_t count) {
  std::string bytes(count, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, bytes.data() + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // With `count` 8 and a file of 3 bytes, the second read gives 0 and the 8 zero bytes shrink to
  // the 3 read.
  bytes.resize(done);
  return bytes;
}

std::string SaveStandardInput(const std::string& path) {
  // O_EXCL refuses a path that already exists, even as a link, and 0600 keeps the copy to its
  // owner.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Once a signal is noted, EINTR is no longer retried but becomes the error, so a wait for
    // input ends.
    if (n < 0 && errno == EINTR && PendingInterrupt() == 0) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    // A write may take less than it was offered: of 65536 bytes it may take 40000, and the next
    // pass offers the remaining 25536.
    for (ssize_t done = 0; done < n && error == 0;) {
      const ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        error = errno;
      else
        done += w;
    }
    if (error != 0) break;
  }
  // A close can report a write that failed late; an earlier error keeps precedence.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace platform::posix
