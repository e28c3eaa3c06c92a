/*
 * Answers the System interface with POSIX calls on the raw descriptors. ReserveStandardStreams has
 * to run before the others, as it fills the record that WasClosed and KeepStandardInput consult.
 * Reads of standard input first wait in WaitFor, which is where a signal ends them.
 */
#include "command/system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "command/signals.h"
#include "platform/posix/descriptors_posix.h"

namespace command {
namespace {

class RealSystemImpl : public System {
 public:
  Status WriteAll(int fd, std::string_view bytes) override {
    return platform::posix::WriteAll(fd, bytes);
  }

  // Appends to `line` without clearing it, so pass an empty string. Input "ab" with no line end
  // gives true and "ab"; the next call gives false.
  bool ReadLine(std::string& line) override {
    bool any = false;
    for (;;) {
      if (!WaitFor(STDIN_FILENO, POLLIN)) return false;
      char c;
      const ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // A read error other than the two retried above counts as the end of input.
      if (n <= 0) return any;
      any = true;
      if (c == '\n') return true;
      line += c;
    }
  }

  Result<std::string> KeepStandardInput() override {
    if (closed_[STDIN_FILENO]) return Result<std::string>::Error(EBADF);
    // Stays open on success, because the returned path reaches the file through this descriptor
    // number.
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
        return Result<std::string>::Error(written);
    }
  }

  void ReserveStandardStreams() override {
    // Goes upward because open takes the lowest free number: with 0 and 2 closed, the first open
    // lands on 0 and the next on 2, needing no dup2.
    for (int fd = 0; fd <= 2; ++fd) {
      if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
      // Recorded before the open, so the stream counts as closed even if /dev/null cannot be
      // opened.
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
  // Indexed by descriptor number.
  bool closed_[3] = {false, false, false};
};

}  // namespace

System& RealSystem() {
  static RealSystemImpl system;
  return system;
}

}  // namespace command
