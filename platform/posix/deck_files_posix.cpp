/*
 * Checks path arguments and collects the decks below a folder, with functions that share no state
 * and need no order of calls.
 */
#include "platform/posix/deck_files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::posix {

std::string WhyNotReadable(const std::string& path) {
  // Not held up by a pipe that nobody writes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat info;
  // A folder opens read-only without error, so it is turned into EISDIR here.
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  // Reading a byte finds what opening does not, such as a folder's refusal.
  char byte;
  // An empty file gives 0 and counts as readable.
  if (error == 0 && ::read(fd, &byte, 1) < 0) error = errno;
  ::close(fd);
  return error == 0 ? std::string() : std::strerror(error);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> DecksBelow(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> decks;
  std::error_code error;
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    const std::string& path = it->path().native();
    // The name is tested first because the type may cost a system call. The test minds case, so
    // "A.PPTX" is passed over; a folder named "x.pptx" is not listed, but is still searched.
    if (path.ends_with(".pptx") && it->is_regular_file(error)) decks.push_back(path);
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

}  // namespace platform::posix
