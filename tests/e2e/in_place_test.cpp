// A deck read in place, watched from the system's side: the run makes no
// folder and creates no file but its notes file's temporary, which it then
// renames into place. strace reports every call that could make something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "checks.h"
#include "command_run.h"
#include "sandbox.h"

namespace {

// The quoted arguments of a line of strace's output.
std::vector<std::string> QuotedArguments(const std::string& line) {
  std::vector<std::string> quoted;
  for (std::size_t at = line.find('"'); at != std::string::npos;) {
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    quoted.push_back(line.substr(at + 1, end - at - 1));
    at = line.find('"', end + 1);
  }
  return quoted;
}

// Whether `line` starts the call `name` ("12 openat(...").
bool Calls(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(name + "(");
  return at != std::string::npos && (at == 0 || line[at - 1] == ' ');
}

TEST(InPlaceTest, RunMakesNothingButItsNotesFile) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  Sandbox box(Route::InPlace);
  const fs::path deck = box.CopyFixture("powerpoint-style.pptx", "decks/talk.pptx");
  const fs::path log = box.root() / "strace.log";

  // The leak checker cannot work under ptrace: it is left out of this run
  // (ahead of the options passed through, so that this entry is the one read).
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck =
      "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
  const CommandResult r =
      RunCommand("/usr/bin/env",
                 {"strace", "-f", "-qq", "-o", log.string(), "-e",
                  "trace=mkdir,mkdirat,open,openat,creat,rename,renameat,renameat2",
                  (box.programFolder() / "orvindalmquessa").string(), deck.string()},
                 box.root(),
                 {noLeakCheck, "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                  "TMPDIR=" + box.TemporaryFolder().string()});

  ASSERT_EQ(r.exitStatus, 0) << r.errors;
  EXPECT_TRUE(SameBytes(ReadWholeFile(deck.string() + ".txt"),
                        ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt"))));
  std::vector<std::string> created, folders, renamed;
  std::istringstream lines(ReadWholeFile(log));
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> paths = QuotedArguments(line);
    if (paths.empty()) continue;
    if (Calls(line, "mkdir") || Calls(line, "mkdirat")) folders.push_back(paths[0]);
    if (Calls(line, "creat") || ((Calls(line, "open") || Calls(line, "openat")) &&
                                 line.find("O_CREAT") != std::string::npos))
      created.push_back(paths[0]);
    if ((Calls(line, "rename") || Calls(line, "renameat") || Calls(line, "renameat2")) &&
        paths.size() >= 2)
      renamed.push_back(paths[0] + " -> " + paths[1]);
  }
  EXPECT_EQ(folders, std::vector<std::string>{});
  ASSERT_EQ(created.size(), 1u) << testing::PrintToString(created);
  const fs::path temporary = created[0];
  EXPECT_EQ(temporary.parent_path(), deck.parent_path());
  EXPECT_TRUE(temporary.filename().string().starts_with("~orv")) << temporary;
  EXPECT_EQ(renamed,
            std::vector<std::string>{temporary.string() + " -> " + deck.string() + ".txt"});
  EXPECT_FALSE(box.ScratchLeft());
}

}  // namespace
