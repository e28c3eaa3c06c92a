/*
 * Runs work in forked child processes and passes messages over a socket pair, each as an 8-byte
 * length and then its bytes. StartWorker gives each side one end, WaitForReadable picks a
 * descriptor to receive from, and FinishWorker closes the parent's end and collects the exit
 * status. The length is in the machine's own byte order, which fits because both ends are the same
 * program.
 */
#include "platform/posix/command/worker_posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/command/interrupt_posix.h"

namespace platform::posix {
namespace {

bool ReadWhole(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool Channel::Send(const std::string& message) const {
  const std::uint64_t size = message.size();
  std::string framed(sizeof size, '\0');
  std::memcpy(framed.data(), &size, sizeof size);
  // "abc" travels as 11 bytes: 8 for the length, then 3.
  framed += message;
  // A side that is gone makes this fail rather than end the process.
  std::size_t done = 0;
  while (done < framed.size()) {
    const ssize_t n = ::send(fd_, framed.data() + done, framed.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Channel::Receive(std::string& message) const {
  std::uint64_t size = 0;
  if (!ReadWhole(fd_, reinterpret_cast<char*>(&size), sizeof size)) return false;
  message.assign(size, '\0');
  return ReadWhole(fd_, message.data(), message.size());
}

// Unlike close, shutdown acts on the socket itself, so it takes effect even while another process
// holds a copy of the descriptor.
void Channel::EndSending() const { ::shutdown(fd_, SHUT_WR); }

Worker StartWorker(const std::function<int(const Channel& toParent)>& work) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return {};
  }
  if (pid == 0) {
    ::close(ends[0]);
    // Stays 1 when `work` throws; the exception must not unwind into the child's copy of the
    // parent's stack.
    int status = 1;
    try {
      status = work(Channel(ends[1]));
    } catch (...) {
    }
    ::_exit(status);
  }
  ::close(ends[1]);
  return {pid, ends[0]};
}

int FinishWorker(const Worker& worker) {
  ::close(worker.fd);
  int status = 0;
  // Retried even after a noted signal, so that the child is still collected.
  while (::waitpid(worker.pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t WaitForReadable(const std::vector<int>& fds) {
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  for (;;) {
    if (::poll(polled.data(), polled.size(), -1) > 0) {
      // Anything in revents counts, a hang-up included; with several ready, the lowest index wins.
      for (std::size_t i = 0; i < polled.size(); ++i)
        if (polled[i].revents != 0) return i;
    }
    if (PendingInterrupt() != 0) return fds.size();
  }
}

}  // namespace platform::posix
