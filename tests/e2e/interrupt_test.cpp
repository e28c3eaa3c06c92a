// A run that is interrupted, by a signal or by a reader that goes away,
// leaves nothing behind: no scratch folder (workers' included), no temporary
// notes file, and every notes file either absent or whole. It then ends as
// the signal ends a process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "checks.h"
#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

// Decks long enough that a run is still busy when the signal comes.
std::vector<std::string> LayLongDecks(const Sandbox& box, int count, std::string& notes) {
  std::vector<std::vector<std::string>> slides(1500, std::vector<std::string>{"Long notes"});
  const std::string zip = BuildZip(MiniDeck(slides));
  notes.clear();
  for (std::size_t k = 1; k <= slides.size(); ++k)
    notes += msg::Header(static_cast<int>(k)) + "Long notes\r\n\r\n";
  std::vector<std::string> decks;
  for (int i = 0; i < count; ++i) {
    const std::string name = "deck" + std::to_string(i) + ".pptx";
    box.Write("decks/" + name, zip);
    decks.push_back(name);
  }
  return decks;
}

void ExpectNothingLeft(const Sandbox& box, const std::string& notes) {
  EXPECT_FALSE(box.ScratchLeft());
  for (const auto& entry : fs::directory_iterator(box.root() / "decks")) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("~orv")) << name;
    if (name.ends_with(".txt")) {
      EXPECT_TRUE(SameBytes(ReadWholeFile(entry.path()), notes)) << name;
    }
  }
}

TEST(InterruptTest, SignalsLeaveNothingAndEndTheRunAsTheyWould) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* jobs : {"1", "2"}) {
      for (const int afterMs : {30, 120}) {
        SCOPED_TRACE(std::string(strsignal(signal)) + " -j " + jobs + " after " +
                     std::to_string(afterMs) + " ms");
        Sandbox box(Sandbox::Libraries::UnZip);
        std::string notes;
        std::vector<std::string> args = LayLongDecks(box, 6, notes);
        args.insert(args.begin(), {"-j", jobs});
        const RunningCommand running =
            StartCommand(Command{box.programFolder() / "orvindalmquessa",
                                 args,
                                 box.root() / "decks",
                                 {"LANG=C.UTF-8", "TMPDIR=" + box.TemporaryFolder().string()},
                                 std::nullopt,
                                 std::nullopt});
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        ::kill(running.pid, signal);
        const CommandResult r = WaitFor(running);

        EXPECT_EQ(r.exitStatus, 128 + signal) << r.errors;
        EXPECT_EQ(r.errors, "");
        ExpectNothingLeft(box, notes);
      }
    }
  }
}

// `-c ... | head`: the run ends quietly by SIGPIPE, as other tools do.
TEST(InterruptTest, AClosedPipeEndsTheRunQuietly) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    Sandbox box(Sandbox::Libraries::UnZip);
    std::string notes;
    std::string decks;
    for (const std::string& deck : LayLongDecks(box, 4, notes)) decks += " " + deck;
    const std::string pipeline = "set -o pipefail; '" +
                                 (box.programFolder() / "orvindalmquessa").string() + "' -j " +
                                 jobs + " -c" + decks + " | head -c 100 >/dev/null; echo $?";

    const CommandResult r = RunCommand(
        "/bin/bash", {"-c", pipeline}, box.root() / "decks",
        {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TMPDIR=" + box.TemporaryFolder().string()});

    EXPECT_EQ(r.out, std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(r.errors, "");
    ExpectNothingLeft(box, notes);
  }
}

}  // namespace
