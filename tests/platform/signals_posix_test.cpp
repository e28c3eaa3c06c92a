// Each case runs in a child process of its own (gtest's death tests), as it
// blocks signals and takes them; a check that fails there says so on
// standard error and the child ends with status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/system_reasons.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(1);
}
#define CHECK_IN_CHILD(condition) Check(condition, #condition)

// The main thread waits for the deck threads to end; a signal that came
// before the wait began, while it was blocked, is not lost but ends it, and
// the process then ends by that signal.
TEST(Signals, ASignalBeforeTheWaitEndsItAndTheProcess) {
  EXPECT_EXIT(
      {
        platform::BlockSignals();
        platform::EndCounter ended;
        std::thread worker([&ended] {
          ended.Add();
          ended.Add();
        });
        CHECK_IN_CHILD(ended.WaitFor(2));
        worker.join();
        ::kill(::getpid(), SIGTERM);
        CHECK_IN_CHILD(platform::PendingSignal() == 0);
        CHECK_IN_CHILD(!ended.WaitFor(1));
        CHECK_IN_CHILD(platform::PendingSignal() == SIGTERM);
        platform::EndBySignal(platform::PendingSignal());
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// A reader that went away: the write says so instead of the signal killing
// the process, and the run then ends as that signal would have ended it,
// whatever signal comes after.
TEST(Signals, ABrokenPipeEndsTheRunAsSigpipe) {
  EXPECT_EXIT(
      {
        platform::BlockSignals();
        int ends[2];
        CHECK_IN_CHILD(::pipe(ends) == 0);
        ::close(ends[0]);
        const Status written = platform::SystemStandardStreams().WriteAll(ends[1], "notes");
        CHECK_IN_CHILD(platform::IsBrokenPipe(written));
        platform::NoteBrokenPipe();
        ::kill(::getpid(), SIGINT);
        platform::EndCounter never;
        CHECK_IN_CHILD(!never.WaitFor(1));
        CHECK_IN_CHILD(platform::PendingSignal() == SIGPIPE);
        platform::EndBySignal(platform::PendingSignal());
      },
      ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
