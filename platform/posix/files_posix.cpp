#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/app_error.h"
#include "common/line_writer.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The run-time library's texts for its input/output error codes.
UiText IoErrorText(int error) {
  switch (error) {
    case ENOENT:
      return UiText::Own("ファイルが見つかりません");
    case ENAMETOOLONG:
    case ENOTDIR:
      return UiText::Own("不正なファイル名です");
    case EMFILE:
    case ENFILE:
      return UiText::Own("オープンしたファイルが多すぎます");
    case EACCES:
    case EPERM:
      return UiText::Own("ファイルへのアクセスが拒否されました");
    case ENOSPC:
      return UiText::Own("ディスクがいっぱいです");
    default:
      return UiText::Own("I/O エラー (" + std::to_string(error) + ")");
  }
}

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

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

class MappedContent : public FileContent {
 public:
  MappedContent(void* address, std::size_t size) : address_(address), size_(size) {}
  ~MappedContent() override { ::munmap(address_, size_); }
  std::string_view bytes() const override { return {static_cast<const char*>(address_), size_}; }

 private:
  void* address_;
  std::size_t size_;
};


// For what cannot be mapped: empty files and special files.
std::string ReadAll(int fd) {
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw AppError(IoErrorText(errno));
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::unique_ptr<FileContent> OpenFileContent(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw AppError(IoErrorText(errno));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) throw AppError(IoErrorText(errno));
  if (S_ISDIR(info.st_mode)) throw AppError(IoErrorText(EISDIR));
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    // Populated at once: one call instead of a page fault per page.
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
    if (address != MAP_FAILED) return std::make_unique<MappedContent>(address, size);
  }
  return std::make_unique<ReadFileContent>(ReadAll(fd.get()));
}

void SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  const UiText cannotCreate =
      UiText::Own("ファイル ") + UiText::Narrow(path) + UiText::Own(" を作成できません");
  // Written beside the target and renamed over it when complete, so that a
  // failure never leaves a half-written file in place of a good one.
  const std::string temporary = TemporaryNameFor(path);
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) throw AppError(cannotCreate);
  const bool written = WriteLinesTo(
      lines, [&](const char* data, std::size_t size) { return WriteAll(fd.get(), data, size); });
  const bool closed = ::close(fd.release()) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    throw AppError(UiText::Own("ストリームへの書き込みエラー"));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw AppError(cannotCreate);
  }
}

bool DeleteFolder(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
  std::filesystem::remove_all(path, error);
  return !error;
}

bool ForceDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return FolderExists(path);
}

// Where a system-wide installation keeps the archiver libraries: the
// distribution's folder stands for the system folder, the local one for the
// Windows folder.
std::string WindowsDirectory() { return "/usr/local/lib/orvindalmquessa"; }

std::string SystemDirectory() { return "/usr/lib/orvindalmquessa"; }

}  // namespace platform
