// SIGINT, SIGTERM, SIGHUP and SIGPIPE end a run only once it has put away
// what it made (a notes file is saved whole or not at all). They are blocked
// in every thread of the command from the start, and taken only inside
// Wait, which unblocks them for the time it waits (ppoll): no signal can
// land between a look at Pending() and the wait that would miss it.
#pragma once

#include <poll.h>

#include <cstdint>

namespace command {

// Blocks the signals in the calling thread and in every thread it starts
// after this, and installs the handler that notes them. Call before any
// thread starts.
void BlockSignals();

// Waits until one of `fds` is ready or a signal was taken (in any thread);
// false once a signal was taken, now or earlier. A `timeoutMs` of -1 waits
// for ever.
bool WaitReady(pollfd* fds, nfds_t count, int timeoutMs = -1);

// Waits for `fd` to become readable (POLLIN) or writable (POLLOUT); false
// once a signal was taken.
bool WaitFor(int fd, short events);

// The first signal taken, or 0.
int PendingSignal();

// Notes `signal` as if it had been taken: a write that failed with EPIPE
// stands for SIGPIPE. Wakes every thread in WaitReady.
void NoteSignal(int signal);

// Counts the threads that have ended, for a wait that a signal can end too.
class EndCounter {
 public:
  EndCounter();
  ~EndCounter();
  EndCounter(const EndCounter&) = delete;
  EndCounter& operator=(const EndCounter&) = delete;
  // One more has ended.
  void Add();
  // Waits until `count` have ended; false when a signal came first.
  bool WaitFor(std::uint64_t count);

 private:
  int fd_;
};

// Ends the process as `signal` would have ended it, had it not been caught.
[[noreturn]] void EndBySignal(int signal);

}  // namespace command
