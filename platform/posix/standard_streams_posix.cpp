/*
 * Implements the standard streams over raw descriptors. Reads and WriteWhenReady first wait in
 * posix::WaitFor, so a signal ends them with EINTR, while WriteAll goes straight to the descriptor
 * helper. ReserveStandardStreams fills closed descriptors 0 to 2 and records them in closed_,
 * which WasClosed and KeepStandardInput consult later, so it has to run before them.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/posix/descriptors_posix.h"
#include "platform/posix/signal_wait_posix.h"

namespace platform {
namespace {

class SystemStreams : public StandardStreams {
 public:
  Status WriteAll(int stream, std::string_view bytes) override {
    return posix::WriteAll(stream, bytes);
  }

  Status WriteWhenReady(int stream, std::string_view bytes) override {
    for (std::size_t done = 0; done < bytes.size();) {
      if (!posix::WaitFor(stream, POLLOUT)) return Status::Error(EINTR);
      // A pipe polled as writable has room for PIPE_BUF bytes, so a larger write could block where
      // no signal is noticed. With a PIPE_BUF of 4096, 10000 bytes go out as 4096, 4096 and 1808.
      const std::size_t chunk = std::min<std::size_t>(PIPE_BUF, bytes.size() - done);
      if (const Status status = posix::WriteAll(stream, bytes.substr(done, chunk)); !status.ok())
        return status;
      done += chunk;
    }
    return Status::Ok();
  }

  Result<std::optional<std::string>> ReadLine() override {
    using Line = Result<std::optional<std::string>>;
    std::string line;
    bool any = false;
    for (;;) {
      if (!posix::WaitFor(STDIN_FILENO, POLLIN)) return Line::Error(EINTR);
      char c;
      // One byte at a time, so that nothing after the newline is taken from later readers of the
      // descriptor.
      const ssize_t n = ::read(STDIN_FILENO, &c, 1);
      const int error = n < 0 ? errno : 0;
      if (error == EINTR || error == EAGAIN) continue;
      if (n < 0 && !any) return Line::Error(error);
      // Text before the end of input or a read error is returned as a last line. No value means
      // the end, while an empty line is an empty string.
      if (n <= 0) return Line::Of(any ? std::optional(std::move(line)) : std::nullopt);
      any = true;
      if (c == '\n') return Line::Of(std::move(line));
      line += c;
    }
  }

  Result<std::string> KeepStandardInput() override {
    if (closed_[STDIN_FILENO]) return Result<std::string>::Error(EBADF);
    const int fd = ::memfd_create("stdin.pptx", MFD_CLOEXEC);
    if (fd < 0) return Result<std::string>::Error(errno);
    // The path leads to the memory file through its open descriptor, so the descriptor is left
    // open on success and the path works only while it stays so.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    char buffer[1 << 16];
    for (;;) {
      if (!posix::WaitFor(STDIN_FILENO, POLLIN)) return Result<std::string>::Error(EINTR);
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      const int error = n < 0 ? errno : 0;
      if (error == EINTR || error == EAGAIN) continue;
      if (n < 0) return Result<std::string>::Error(error);
      if (n == 0) return Result<std::string>::Of(path);
      if (const Status written = posix::WriteAll(fd, {buffer, static_cast<std::size_t>(n)});
          !written.ok())
        return Result<std::string>::Error(written);
    }
  }

  void ReserveStandardStreams() override {
    for (int fd = 0; fd <= 2; ++fd) {
      if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
      closed_[fd] = true;
      // The wrong way round, so that a use of the stream still fails as a
      // closed one would: EBADF.
      const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
      // open returns the lowest free number, normally fd itself, since lower ones were filled in
      // earlier rounds; otherwise the descriptor is moved into place.
      if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
      }
    }
  }

  bool WasClosed(int stream) override { return stream >= 0 && stream <= 2 && closed_[stream]; }

  bool IsTerminal(int stream) override { return ::isatty(stream) == 1; }

  bool IsPipe(int stream) override {
    struct stat info;
    return ::fstat(stream, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
  }

  unsigned TerminalWidth(int stream) override {
    struct winsize size = {};
    if (::ioctl(stream, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
  }

 private:
  // Kept because a reserved descriptor looks open to the system afterwards.
  bool closed_[3] = {false, false, false};
};

}  // namespace

StandardStreams& SystemStandardStreams() {
  static SystemStreams streams;
  return streams;
}

}  // namespace platform
