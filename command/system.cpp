#include "command/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "command/signals.h"

namespace command {
namespace {

PathFacts FactsOf(const struct stat& info) {
  PathFacts facts;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  if (S_ISREG(info.st_mode))
    facts.kind = PathFacts::Kind::kFile;
  else if (S_ISDIR(info.st_mode))
    facts.kind = PathFacts::Kind::kFolder;
  else if (S_ISFIFO(info.st_mode))
    facts.kind = PathFacts::Kind::kPipe;
  return facts;
}

// Lists `folder` into `tree`, then the folders below it in name order.
void ListInto(const std::string& folder, FolderTree& tree) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    tree.unreadable.push_back({folder, Status::Error(errno)});
    if (fd >= 0) ::close(fd);
    return;
  }
  std::vector<std::string> folders;
  const std::string base = folder.ends_with('/') ? folder : folder + "/";
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) tree.unreadable.push_back({folder, Status::Error(errno)});
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = entry->d_type;
    struct stat info;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      // A link counts as what it points to, but a link to a folder is not
      // followed: a loop of links would never end.
      if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISLNK(info.st_mode)) {
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
          tree.files.push_back(base + name);
        continue;
      }
      type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR)
      folders.push_back(base + name);
    else if (type == DT_REG)
      tree.files.push_back(base + name);
  }
  ::closedir(dir);
  for (const std::string& below : folders) ListInto(below, tree);
}

class RealSystemImpl : public System {
 public:
  Result<PathFacts> Look(const std::string& path) override {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return Result<PathFacts>::Error(errno);
    return Result<PathFacts>::Of(FactsOf(info));
  }

  Result<std::string> FirstBytes(const std::string& path, std::size_t count) override {
    // Not held up by a pipe that nobody writes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Result<std::string>::Error(errno);
    std::string bytes(count, '\0');
    std::size_t done = 0;
    int error = 0;
    while (done < count) {
      const ssize_t n = ::read(fd, bytes.data() + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != 0) return Result<std::string>::Error(error);
    bytes.resize(done);
    return Result<std::string>::Of(std::move(bytes));
  }

  std::string BytesAt(const std::string& path, std::uint64_t offset, std::size_t count) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n =
          ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
  }

  FolderTree FilesBelow(const std::string& folder) override {
    FolderTree tree;
    ListInto(folder, tree);
    std::sort(tree.files.begin(), tree.files.end());
    return tree;
  }

  Status MakeFolders(const std::string& path) override {
    std::string made;
    std::size_t at = 0;
    while (at < path.size()) {
      const std::size_t slash = path.find('/', at + 1);
      made = path.substr(0, slash);
      at = slash == std::string::npos ? path.size() : slash;
      if (made.empty() || made.back() == '/') continue;
      if (::mkdir(made.c_str(), 0777) == 0) continue;
      const int error = errno;
      struct stat info;
      // An existing folder is what was asked for; anything else keeps the
      // reason mkdir gave.
      if (error == EEXIST && ::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
      return Status::Error(error == EEXIST ? ENOTDIR : error);
    }
    return Status::Ok();
  }

  Status WriteAll(int fd, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::Error(errno);
      if (n == 0) return Status::Error(EIO);
      done += static_cast<std::size_t>(n);
    }
    return Status::Ok();
  }

  Result<std::string> KeepStandardInput() override {
    if (closed_[STDIN_FILENO]) return Result<std::string>::Error(EBADF);
    const int fd = ::memfd_create("stdin.pptx", MFD_CLOEXEC);
    if (fd < 0) return Result<std::string>::Error(errno);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    char buffer[1 << 16];
    for (;;) {
      if (!WaitFor(STDIN_FILENO, POLLIN)) return Result<std::string>::Error(EINTR);
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return Result<std::string>::Error(errno);
      if (n == 0) return Result<std::string>::Of(path);
      if (const Status written = WriteAll(fd, {buffer, static_cast<std::size_t>(n)}); !written.ok())
        return {written, {}};
    }
  }

  void ReserveStandardStreams() override {
    for (int fd = 0; fd <= 2; ++fd) {
      if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
      closed_[fd] = true;
      // The wrong way round, so that a use of the stream still fails as a
      // closed one would: EBADF.
      const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
      if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
      }
    }
  }

  bool WasClosed(int fd) override { return fd >= 0 && fd <= 2 && closed_[fd]; }

  bool IsTerminal(int fd) override { return ::isatty(fd) == 1; }

  bool IsPipe(int fd) override {
    struct stat info;
    return ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
  }

  unsigned TerminalWidth(int fd) override {
    struct winsize size = {};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
  }

 private:
  bool closed_[3] = {false, false, false};
};

}  // namespace

System& RealSystem() {
  static RealSystemImpl system;
  return system;
}

}  // namespace command
