#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zipreader/file_system.h"

namespace zipreader::fs {

NameRules PlatformNameRules() { return NameRules::Posix; }
char PathSeparator() { return '/'; }
bool IsPathSeparator(char c) { return c == '/'; }

// Names are bytes here: nothing to convert.
bool SystemPathToInternal(std::string_view systemPath, std::string& internal) {
  internal.assign(systemPath);
  return true;
}
bool EntryNameToInternal(std::string_view stored, bool, std::string& internal) {
  internal.assign(stored);
  return true;
}
std::string InternalToDisplay(std::string_view internal) { return std::string(internal); }
std::string ComparableName(std::string_view internal) { return std::string(internal); }

Kind KindOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  int saved = errno;
  struct stat st;
  if (saved == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = saved;
  return false;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::string LastErrorText() { return std::strerror(errno); }

InputFile::~InputFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool InputFile::Open(const std::string& path) {
  // O_NONBLOCK keeps a FIFO given as archive from hanging the open; it does
  // nothing to regular files, the only kind accepted.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  int failure = 0;
  if (fstat(fd, &st) != 0)
    failure = errno;
  else if (!S_ISREG(st.st_mode))
    failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (failure != 0) {
    close(fd);
    errno = failure;
    return false;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::int64_t InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (memory_ != nullptr) return ReadMemoryAt(offset, buffer, count);
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = pread(static_cast<int>(handle_), out + done, count - done,
                      static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

namespace {

// The process id in temporary names, asked for once.
long ProcessId() {
  static const long pid = static_cast<long>(getpid());
  return pid;
}

// A name of its own for a temporary file in `folder`: the process id keeps
// other processes' names apart, the counter this one's.
std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  char name[64];
  std::snprintf(name, sizeof name, ".zr%ld-%u.part", ProcessId(), counter.fetch_add(1));
  return folder.empty() ? std::string(name) : folder + '/' + name;
}

// How an unnamed file gets its name: where the file system has no unnamed
// files, or linking one by its descriptor is refused, the next entries go
// the named way at once.
std::atomic<bool> unnamedFiles{true};
std::atomic<bool> linkByDescriptor{true};

bool LinkUnnamed(int fd, const std::string& path) {
  if (linkByDescriptor.load(std::memory_order_relaxed)) {
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    linkByDescriptor.store(false, std::memory_order_relaxed);
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Links the unnamed file `fd` under `path`. Where a file of that name exists
// it is linked under a temporary name instead, left in `tempPath` for the
// rename that replaces the old file.
bool LinkInPlaceOf(int fd, const std::string& path, std::string& tempPath) {
  if (LinkUnnamed(fd, path)) return true;
  for (int attempt = 0; attempt < 100 && errno == EEXIST; ++attempt) {
    std::string candidate = TemporaryName(FolderOf(path));
    if (LinkUnnamed(fd, candidate)) {
      tempPath = std::move(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

// An unnamed file where the file system has them (nothing to name, nothing
// left behind by a crash), otherwise a hidden temporary name.
bool OutputFile::CreateIn(const std::string& folder) {
  if (unnamedFiles.load(std::memory_order_relaxed)) {
    // 0666 so that the umask decides the final permissions, as for any new file.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      handle_ = fd;
      tempPath_.clear();
      return true;
    }
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      unnamedFiles.store(false, std::memory_order_relaxed);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = TemporaryName(folder);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      handle_ = fd;
      tempPath_ = std::move(path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool OutputFile::CreateFor(const std::string& folder, const std::string& path) {
  // O_EXCL: never a file or a link that stands there already; those go the
  // unnamed way and replace it at Commit.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return CreateIn(folder);
  handle_ = fd;
  tempPath_ = path;
  return true;
}

bool OutputFile::Write(const void* data, std::size_t count) {
  const char* in = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = write(static_cast<int>(handle_), in, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    in += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::Close() {
  if (handle_ < 0) return true;
  int fd = static_cast<int>(handle_);
  handle_ = -1;
  return close(fd) == 0;
}

bool OutputFile::Commit(const std::string& path) {
  const bool unnamed = tempPath_.empty() && handle_ >= 0;
  const bool named = unnamed ? LinkInPlaceOf(static_cast<int>(handle_), path, tempPath_) : Close();
  if (!named || (!tempPath_.empty() && tempPath_ != path && !ReplaceFile(tempPath_, path))) {
    int saved = errno;
    Discard();
    errno = saved;
    return false;
  }
  tempPath_.clear();
  if (unnamed && !Close()) {
    // Written data may not have reached the file: it must not stay under its name.
    int saved = errno;
    unlink(path.c_str());
    errno = saved;
    return false;
  }
  return true;
}

void OutputFile::Discard() {
  int saved = errno;
  Close();
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
  errno = saved;
}

}  // namespace zipreader::fs
