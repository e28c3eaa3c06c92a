// SIGINT, SIGTERM, SIGHUP and SIGPIPE end a run of the Linux command only
// once it has put away what it made (a notes file is saved whole or not at
// all). They are blocked in every thread from the start, and taken only
// inside the platform's waits (for standard input, for room in a pipe, for
// the threads' end), which unblock them for the time they wait (ppoll): no
// signal can land between a look at PendingSignal() and the wait that would
// miss it. POSIX only.
#pragma once

#include <cstdint>

namespace platform {

// Blocks the signals in the calling thread and in every thread it starts
// after this, and installs the handler that notes them. Call before any
// thread starts.
void BlockSignals();

// The first signal taken, or 0.
int PendingSignal();

// Notes a write that found nobody reading any more (EPIPE) as the SIGPIPE
// it stands for, as if that had been taken. Wakes every wait.
void NoteBrokenPipe();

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

}  // namespace platform
