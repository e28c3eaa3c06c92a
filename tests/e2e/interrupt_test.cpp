// A run that is interrupted, by a signal or by a reader that goes away,
// leaves nothing behind: no temporary notes file, no scratch folder of
// --archiver, and every notes file either absent or whole, on one thread
// or several. It then ends as the signal ends a process.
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
  std::vector<std::vector<std::string>> slides(600, std::vector<std::string>{"Long notes"});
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

// Waits until `path` exists, so that a signal comes mid-batch rather than
// before the first deck or after the last.
bool AppearsWithin(const fs::path& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Waits until a temporary notes file stands in `folder`.
bool TemporaryAppearsWithin(const fs::path& folder, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with("~orv")) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(InterruptTest, SignalsLeaveNothingAndEndTheRunAsTheyWould) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const std::vector<std::string>& switches :
         {std::vector<std::string>{"-j", "1"}, {"-j", "3"}, {"--archiver=UNZIP32.DLL"}}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " " + testing::PrintToString(switches));
      Sandbox box(Sandbox::Libraries::UnZip);
      std::string notes;
      std::vector<std::string> args = LayLongDecks(box, 40, notes);
      args.insert(args.begin(), switches.begin(), switches.end());
      const RunningCommand running =
          StartCommand(Command{box.programFolder() / "orvindalmquessa",
                               args,
                               box.root() / "decks",
                               {"LANG=C.UTF-8", "TMPDIR=" + box.TemporaryFolder().string()},
                               std::nullopt,
                               std::nullopt});
      const bool started =
          AppearsWithin(box.root() / "decks/deck0.pptx.txt", std::chrono::seconds(60));
      ::kill(running.pid, signal);
      const CommandResult r = WaitFor(running);

      ASSERT_TRUE(started);
      EXPECT_EQ(r.exitStatus, 128 + signal) << r.errors;
      EXPECT_EQ(r.errors, "");
      // Far more decks than three threads run before the signal lands.
      EXPECT_FALSE(fs::exists(box.root() / "decks/deck39.pptx.txt"));
      ExpectNothingLeft(box, notes);
    }
  }
}

// Every format looks for a signal at each part it reads, not only the
// notes file's text: one deck of thousands of slides, read in place, stops
// mid-walk and writes nothing, rather than finishing its notes first.
TEST(InterruptTest, ASignalStopsTheWalkInEveryFormat) {
  const std::vector<std::string> paragraphs(20, std::string(400, 'n'));
  const std::string zip =
      BuildZip(MiniDeck(std::vector<std::vector<std::string>>(3000, paragraphs)));
  for (const char* format : {"text", "jsonl", "markdown"}) {
    SCOPED_TRACE(format);
    Sandbox box(Sandbox::Libraries::None);
    box.Write("decks/deck.pptx", zip);
    const RunningCommand running =
        StartCommand(Command{box.programFolder() / "orvindalmquessa",
                             {"-f", std::string("--format=") + format, "deck.pptx"},
                             box.root() / "decks",
                             {"LANG=C.UTF-8", "TMPDIR=" + box.TemporaryFolder().string()},
                             std::nullopt,
                             std::nullopt});
    // Once the notes file is being written, the walk is under way: a fixed
    // delay raced a run that finished first on a fast machine.
    const bool walking = TemporaryAppearsWithin(box.root() / "decks", std::chrono::seconds(60));
    ::kill(running.pid, SIGINT);
    const CommandResult r = WaitFor(running);

    ASSERT_TRUE(walking);
    EXPECT_EQ(r.exitStatus, 128 + SIGINT) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(box.root() / "decks"), {}), 1);
  }
}

// `-c ... | head`: the run ends quietly by SIGPIPE, as other tools do.
TEST(InterruptTest, AClosedPipeEndsTheRunQuietly) {
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    Sandbox box(Sandbox::Libraries::None);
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
