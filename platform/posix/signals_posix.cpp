#include "platform/signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/posix/signal_wait_posix.h"

namespace platform {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

std::atomic<int> pending{0};
// Made readable once a signal is taken, and never emptied: every wait in
// every thread then returns at once.
int wakeFd = -1;
// The mask to wait with: the caller's, with the caught signals let through.
sigset_t waitMask;

void Note(int signal) {
  int none = 0;
  pending.compare_exchange_strong(none, signal);
  if (wakeFd >= 0) {
    const std::uint64_t one = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    errno = saved;
  }
}

}  // namespace

void BlockSignals() {
  wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  sigset_t caught;
  sigemptyset(&caught);
  for (const int signal : kCaught) sigaddset(&caught, signal);
  ::pthread_sigmask(SIG_BLOCK, &caught, &waitMask);
  for (const int signal : kCaught) sigdelset(&waitMask, signal);

  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCaught) ::sigaction(signal, &action, nullptr);
}

namespace posix {

bool WaitFor(int fd, short events) {
  pollfd all[] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  for (;;) {
    if (PendingSignal() != 0) return false;
    const int n = ::ppoll(all, count, nullptr, &waitMask);
    const int error = n < 0 ? errno : 0;
    if (PendingSignal() != 0) return false;
    if (error != EINTR) return true;
  }
}

}  // namespace posix

int PendingSignal() { return pending.load(); }

void NoteBrokenPipe() { Note(SIGPIPE); }

void EndBySignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  ::raise(signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
  // The convention for a shell when the signal did not end the process.
  ::_exit(128 + signal);
}

EndCounter::EndCounter() : fd_(::eventfd(0, EFD_CLOEXEC)) {}

EndCounter::~EndCounter() {
  if (fd_ >= 0) ::close(fd_);
}

void EndCounter::Add() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

bool EndCounter::WaitFor(std::uint64_t count) {
  std::uint64_t ended = 0;
  while (ended < count) {
    if (!posix::WaitFor(fd_, POLLIN)) return false;
    std::uint64_t value = 0;
    if (::read(fd_, &value, sizeof value) == sizeof value) ended += value;
  }
  return true;
}

}  // namespace platform
