#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/io_error_text.h"
#include "platform/file_operations.h"
#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/posix/descriptors_posix.h"
#include "platform/posix/folder_tree_posix.h"

namespace platform {
namespace {

IoErrorKind KindOf(int error) {
  switch (error) {
    case ENOENT: return IoErrorKind::kFileNotFound;
    case ENAMETOOLONG:
    case ENOTDIR: return IoErrorKind::kInvalidFileName;
    case EMFILE:
    case ENFILE: return IoErrorKind::kTooManyOpenFiles;
    case EACCES:
    case EPERM: return IoErrorKind::kAccessDenied;
    case ENOSPC: return IoErrorKind::kDiskFull;
    default: return IoErrorKind::kOther;
  }
}

UiText IoErrorText(int error) { return ::IoErrorText(KindOf(error), error); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

class DescriptorFile : public output::File {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}
  Status Write(const char* data, std::size_t size) override {
    return posix::WriteAll(fd_.get(), {data, size});
  }
  Status Close() override {
    return ::close(fd_.release()) == 0 ? Status::Ok() : Status::Error(errno);
  }

 private:
  FileDescriptor fd_;
};

}  // namespace

bool FileExists(const UserPath& path) {
  struct stat info;
  return ::stat(path.bytes().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const UserPath& path) {
  struct stat info;
  return ::stat(path.bytes().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// The system's refusal of a read, in the program's I/O text.
Status ReadFailure(int error) { return Status::SystemError(error, IoErrorText(error)); }

// The rest of the file after `content`, for files whose size the system
// does not know beforehand (special files).
Status ReadRest(int fd, std::string& content) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadFailure(errno);
    }
    if (n == 0) return Status::Ok();
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

// A regular file's `size` bytes in one read where the system gives them at
// once: a small part costs one call, a notes part of tens of megabytes lands
// in a string that the notes conversion then writes over.
Status ReadKnownSize(int fd, std::size_t size, std::string& content) {
  // Backed by large pages where it can be, before anything touches it.
  content.reserve(size);
  AdviseLargeBuffer(content.data(), size);
  content.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, content.data() + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadFailure(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  content.resize(done);
  return Status::Ok();
}

Result<std::unique_ptr<FileContent>> ReadOpened(int fd, const struct stat& info) {
  std::string content;
  const Status read = S_ISREG(info.st_mode) && info.st_size > 0
                          ? ReadKnownSize(fd, static_cast<std::size_t>(info.st_size), content)
                          : ReadRest(fd, content);
  if (!read.ok()) return Result<std::unique_ptr<FileContent>>::Error(read);
  return Result<std::unique_ptr<FileContent>>::Of(
      std::make_unique<ReadFileContent>(std::move(content)));
}

}  // namespace

Result<std::unique_ptr<FileContent>> OpenFileContent(const UserPath& path) {
  using Answer = Result<std::unique_ptr<FileContent>>;
  FileDescriptor fd(::open(path.bytes().c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Answer::Error(ReadFailure(errno));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return Answer::Error(ReadFailure(errno));
  if (S_ISDIR(info.st_mode)) return Answer::Error(ReadFailure(EISDIR));
  return ReadOpened(fd.get(), info);
}

Result<std::unique_ptr<FileContent>> OpenFileContentIfFile(const UserPath& path) {
  using Answer = Result<std::unique_ptr<FileContent>>;
  // Opened without waiting, so that a FIFO is found not to be a file rather
  // than waited on; a regular file reads the same either way.
  FileDescriptor fd(::open(path.bytes().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    // Missing, or there but not readable: FileExists tells which.
    const int error = errno;
    if (!FileExists(path)) return Answer::Of(nullptr);
    return Answer::Error(ReadFailure(error));
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return Answer::Error(ReadFailure(errno));
  if (!S_ISREG(info.st_mode)) return Answer::Of(nullptr);
  return ReadOpened(fd.get(), info);
}

namespace output {

namespace {

// Whether the kernel's rule for links in sticky, world-writable folders
// (fs.protected_symlinks) would refuse to follow the link `info` at `path`.
bool ProtectedLink(const std::string& path, const struct stat& info) {
  const std::string folder = FolderOf(path);
  struct stat owner;
  if (::stat(folder.empty() ? "." : folder.c_str(), &owner) != 0) return false;
  const bool shared = (owner.st_mode & S_ISVTX) != 0 && (owner.st_mode & S_IWOTH) != 0;
  return shared && info.st_uid != ::geteuid() && info.st_uid != owner.st_uid;
}

}  // namespace

// Paths are bytes on POSIX, whatever their encoding.
WriteTarget ResolveWriteTarget(const UserPath& path) {
  std::string current = path.bytes();
  const auto refused = [&](UiText why) { return WriteTarget{UserPath(current), std::move(why)}; };
  // The same bound as the system's own on a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0) {
      if (hops == 0 || errno != ENOENT) return {UserPath(current), {}};
      return refused(UiText::Own("リンク先のないシンボリックリンクです"));
    }
    if (S_ISREG(info.st_mode)) return {UserPath(current), {}};
    if (!S_ISLNK(info.st_mode))
      return refused(hops == 0 ? UiText::Own("通常のファイルではありません")
                               : UiText::Own("通常のファイル以外を指すシンボリックリンクです"));
    if (ProtectedLink(current, info))
      return refused(UiText::Own("共有フォルダにある、ほかの利用者のシンボリックリンクです"));
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return {UserPath(current), {}};
    link.resize(static_cast<std::size_t>(n));
    current = link.front() == '/' ? link : FolderOf(current) + link;
  }
  return refused(UiText::Narrow(std::strerror(ELOOP)));
}

std::unique_ptr<File> CreateTemporaryBeside(const UserPath& target, UserPath& temporaryPath) {
  const std::string folder = FolderOf(target.bytes());
  for (unsigned n = 0; n < kTemporaryNameAttempts; ++n) {
    temporaryPath = UserPath(folder + TemporaryName(n));
    const int fd =
        ::open(temporaryPath.bytes().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_unique<DescriptorFile>(fd);
    if (errno != EEXIST) break;
  }
  return nullptr;
}

Result<std::unique_ptr<File>> OpenForOverwrite(const UserPath& target) {
  const int fd = ::open(target.bytes().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Result<std::unique_ptr<File>>::Error(errno);
  return Result<std::unique_ptr<File>>::Of(std::make_unique<DescriptorFile>(fd));
}

Status ReplaceWith(const UserPath& temporaryPath, const UserPath& targetPath) {
  const char* temporary = temporaryPath.bytes().c_str();
  const char* target = targetPath.bytes().c_str();
  struct stat old;
  if (::stat(target, &old) == 0) {
    // The owner first: changing it may clear the set-id bits that the mode
    // then restores. Either may be refused to a user who does not own the
    // old file; it is then replaced by a file of the user's own.
    (void)!::chown(temporary, old.st_uid, old.st_gid);
    (void)!::chmod(temporary, old.st_mode & 07777);
  }
  return ::rename(temporary, target) == 0 ? Status::Ok() : Status::Error(errno);
}

void RemoveFile(const UserPath& path) { ::unlink(path.bytes().c_str()); }

bool SaveFailuresNameTheReason() { return true; }

}  // namespace output

// Any bytes name a file on POSIX.
std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck, const UserPath&) {
  return std::make_unique<ArchiverInput>(deck.bytes());
}

Status DeleteFolder(const UserPath& folder) {
  const std::string& path = folder.bytes();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return Status::Error(errno);
  if (!S_ISDIR(info.st_mode))
    return ::unlink(path.c_str()) == 0 ? Status::Ok() : Status::Error(errno);
  const std::vector<posix::ListedFolder> tree = posix::ListTree(path, false);
  std::vector<const posix::ListedFolder*> all;
  for (const posix::ListedFolder& f : tree) {
    if (!f.status.ok()) return f.status;
    all.push_back(&f);
  }
  const Status files = posix::RemoveFiles(all);
  const Status folders = posix::RemoveFolders(tree);
  return files.ok() ? folders : files;
}

Status ForceDirectories(const UserPath& path) {
  const std::string& bytes = path.bytes();
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t slash = bytes.find('/', at + 1);
    const std::string made = bytes.substr(0, slash);
    at = slash == std::string::npos ? bytes.size() : slash;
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

Result<PathFacts> Look(const UserPath& path) {
  struct stat info;
  if (::stat(path.bytes().c_str(), &info) != 0) return Result<PathFacts>::Error(errno);
  PathFacts facts;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  if (S_ISREG(info.st_mode))
    facts.kind = PathFacts::Kind::kFile;
  else if (S_ISDIR(info.st_mode))
    facts.kind = PathFacts::Kind::kFolder;
  else if (S_ISFIFO(info.st_mode))
    facts.kind = PathFacts::Kind::kPipe;
  return Result<PathFacts>::Of(facts);
}

namespace {

class DescriptorReader : public FileReader {
 public:
  explicit DescriptorReader(int fd) : fd_(fd) {}
  Result<std::string> ReadAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n =
          ::pread(fd_.get(), bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Result<std::string>::Error(errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return Result<std::string>::Of(std::move(bytes));
  }

 private:
  FileDescriptor fd_;
};

}  // namespace

Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path) {
  // Not held up by a pipe that nobody writes.
  const int fd = ::open(path.bytes().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Result<std::unique_ptr<FileReader>>::Error(errno);
  return Result<std::unique_ptr<FileReader>>::Of(std::make_unique<DescriptorReader>(fd));
}

FolderTree FilesBelow(const UserPath& folder) {
  FolderTree tree;
  for (const posix::ListedFolder& listed : posix::ListTree(folder.bytes(), true)) {
    if (!listed.status.ok()) tree.unreadable.push_back({listed.path, listed.status});
    const std::string base = listed.path.ends_with('/') ? listed.path : listed.path + '/';
    for (const std::string& name : listed.files) tree.files.push_back(base + name);
    // A link counts as what it points to, but a link to a folder is not
    // followed: a loop of links would never end.
    for (const std::string& name : listed.links) {
      struct stat info;
      if (::stat((base + name).c_str(), &info) != 0)
        tree.skipped.push_back({base + name, SkippedEntry::Kind::kDanglingLink});
      else if (S_ISREG(info.st_mode))
        tree.files.push_back(base + name);
      else
        tree.skipped.push_back({base + name, SkippedEntry::Kind::kLinkToOther});
    }
    for (const std::string& name : listed.other)
      tree.skipped.push_back({base + name, SkippedEntry::Kind::kNotAFile});
  }
  std::sort(tree.files.begin(), tree.files.end());
  std::sort(tree.skipped.begin(), tree.skipped.end(),
            [](const SkippedEntry& a, const SkippedEntry& b) { return a.path < b.path; });
  return tree;
}

namespace posix {

Status WriteAll(int fd, std::string_view bytes) {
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

}  // namespace posix

// Where an installation keeps the archiver libraries. The system folder is
// the one of the program's own installation, <prefix>/lib/orvindalmquessa
// for a program in <prefix>/bin (so /usr/lib/... for /usr/bin), and the
// distribution's /usr/lib/orvindalmquessa for a program anywhere else; the
// local /usr/local/lib/orvindalmquessa stands for the Windows folder.
std::string WindowsDirectory() { return "/usr/local/lib/orvindalmquessa"; }

std::string SystemDirectory() {
  const std::string programFolder = ProgramFolder();
  constexpr std::string_view kBin = "/bin/";
  if (programFolder.size() > kBin.size() && programFolder.ends_with(kBin))
    return programFolder.substr(0, programFolder.size() - kBin.size() + 1) + "lib/orvindalmquessa";
  return "/usr/lib/orvindalmquessa";
}

}  // namespace platform
