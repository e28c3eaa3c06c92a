// Each case runs in a child process of its own (gtest's death tests), as it
// replaces standard input or blocks signals; a check that fails there says
// so on standard error and the child ends with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/system_reasons.h"
#include "support/temp_folder.h"

namespace {

using platform::kStandardInput;
using platform::SystemStandardStreams;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(1);
}
#define CHECK_IN_CHILD(condition) Check(condition, #condition)

// Standard input becomes a pipe that holds `bytes`; it ends there when
// `closed`, and is kept open (nothing more ever comes) otherwise.
void StandardInputHolding(const std::string& bytes, bool closed) {
  int ends[2];
  CHECK_IN_CHILD(::pipe(ends) == 0);
  CHECK_IN_CHILD(::write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size()));
  if (closed) ::close(ends[1]);
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
}

std::optional<std::string> LineRead() {
  const Result<std::optional<std::string>> line = SystemStandardStreams().ReadLine();
  CHECK_IN_CHILD(line.ok());
  return line.value;
}

// An answer takes one line; the rest stays for whoever reads next (a
// `while read` loop around the command), and bytes without a line end
// before the end are a line too.
TEST(StandardStreams, ReadLineTakesOneLineAndLeavesTheRest) {
  EXPECT_EXIT(
      {
        StandardInputHolding("y\nnext\nlast", true);
        CHECK_IN_CHILD(LineRead() == "y");
        char rest[5] = {};
        CHECK_IN_CHILD(::read(STDIN_FILENO, rest, 5) == 5 && std::string(rest, 5) == "next\n");
        CHECK_IN_CHILD(LineRead() == "last");
        CHECK_IN_CHILD(LineRead() == std::nullopt);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A signal ends the wait for an answer that never comes.
TEST(StandardStreams, ASignalEndsTheWaitForInput) {
  EXPECT_EXIT(
      {
        platform::BlockSignals();
        StandardInputHolding("no line end", false);
        ::kill(::getpid(), SIGTERM);
        const Result<std::optional<std::string>> line = SystemStandardStreams().ReadLine();
        CHECK_IN_CHILD(platform::IsInterrupted(line.status));
        CHECK_IN_CHILD(platform::PendingSignal() == SIGTERM);
        CHECK_IN_CHILD(platform::IsInterrupted(SystemStandardStreams().KeepStandardInput().status));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Sends `signal` to the calling process after a while, from a process of
// its own: the caller is waiting by then.
void SignalLater(int signal) {
  const pid_t caller = ::getpid();
  if (::fork() != 0) return;
  ::usleep(200 * 1000);
  ::kill(caller, signal);
  std::_Exit(0);
}

// A reader that stops reading holds a write to its pipe only until a
// signal comes.
TEST(StandardStreams, ASignalEndsTheWaitForRoomInAPipe) {
  EXPECT_EXIT(
      {
        platform::BlockSignals();
        int ends[2];
        CHECK_IN_CHILD(::pipe(ends) == 0);
        SignalLater(SIGHUP);
        const Status written =
            SystemStandardStreams().WriteWhenReady(ends[1], std::string(1 << 20, 'x'));
        CHECK_IN_CHILD(platform::IsInterrupted(written));
        CHECK_IN_CHILD(platform::PendingSignal() == SIGHUP);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A deck on standard input is read whole, however slowly it comes, into a
// file the archive reader can seek in.
TEST(StandardStreams, KeepsStandardInputAsAFileToSeekIn) {
  EXPECT_EXIT(
      {
        const std::string deck = "PK\x03\x04" + std::string(200000, 'd');
        int ends[2];
        CHECK_IN_CHILD(::pipe(ends) == 0);
        if (::fork() == 0) {
          ::close(ends[0]);
          const std::size_t half = deck.size() / 2;
          CHECK_IN_CHILD(::write(ends[1], deck.data(), half) == ssize_t(half));
          ::usleep(50 * 1000);
          CHECK_IN_CHILD(::write(ends[1], deck.data() + half, deck.size() - half) ==
                         ssize_t(deck.size() - half));
          std::_Exit(0);
        }
        ::close(ends[1]);
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        const Result<std::string> kept = SystemStandardStreams().KeepStandardInput();
        CHECK_IN_CHILD(kept.ok());
        CHECK_IN_CHILD(ReadWholeFile(kept.value) == deck);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A closed standard input is held by /dev/null, so that no file of the run
// takes its number, and reading it still fails as a closed one does.
TEST(StandardStreams, AClosedStandardInputStaysClosedToTheRun) {
  EXPECT_EXIT(
      {
        ::close(STDIN_FILENO);
        SystemStandardStreams().ReserveStandardStreams();
        CHECK_IN_CHILD(SystemStandardStreams().WasClosed(kStandardInput));
        CHECK_IN_CHILD(!SystemStandardStreams().WasClosed(platform::kStandardError));
        const int opened = ::open("/dev/null", O_RDONLY);
        CHECK_IN_CHILD(opened > 2);
        CHECK_IN_CHILD(SystemStandardStreams().KeepStandardInput().status.code() == EBADF);
        char c;
        CHECK_IN_CHILD(::read(STDIN_FILENO, &c, 1) < 0 && errno == EBADF);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
