// The command as a script meets it: the switches, and the exit status that
// tells a clean batch (0) from one stopped by an error (1) and one that
// finished with archiver reports or rejected arguments (2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

enum class Printed { kNothing, kHelp, kVersion };

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  int exitStatus;
  Printed printed;
  std::vector<std::string> shown;    // pieces of standard error, in order; none: it is empty
  std::vector<std::string> outputs;  // the notes files that exist afterwards
};

// The folder every case runs in: a sound deck, one named like a switch, one
// the archiver reports on, and one whose output file cannot be created.
fs::path LayDecks(const Sandbox& box) {
  const std::string deck = BuildZip(MiniDeck({{"Good"}}));
  box.Write("decks/good.pptx", deck);
  box.Write("decks/-x.pptx", deck);
  box.Write("decks/bad.pptx", "This is not an archive.\n");
  box.Write("decks/blocked.pptx", deck);
  fs::create_directory(box.root() / "decks/blocked.pptx.txt");
  return box.root() / "decks";
}

void ExpectPieces(const std::string& errors, const std::vector<std::string>& pieces) {
  if (pieces.empty()) {
    EXPECT_EQ(errors, "");
  }
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    at = errors.find(piece, at);
    ASSERT_NE(at, std::string::npos) << "missing: " << piece << "\nin: " << errors;
  }
}

TEST(CommandTest, SwitchesAndExitStatuses) {
  const std::string report = ReportCaption(SystemSevenZip() ? Route::SevenZip : Route::UnZip) + ": ";
  const std::string rejected = msg::Line(msg::kRejected);
  const CommandCase cases[] = {
      {"Help", {"--help"}, 0, Printed::kHelp, {}, {}},
      {"ShortHelpAfterADeck", {"good.pptx", "-h"}, 0, Printed::kHelp, {}, {}},
      {"Version", {"--version"}, 0, Printed::kVersion, {}, {}},
      {"ShortVersion", {"-V"}, 0, Printed::kVersion, {}, {}},
      {"NoArguments", {}, 0, Printed::kNothing, {msg::Line(msg::kUsage)}, {}},
      {"CleanDeck", {"good.pptx"}, 0, Printed::kNothing, {}, {"good.pptx.txt"}},
      {"DeckNamedLikeASwitch", {"-x.pptx"}, 0, Printed::kNothing, {}, {"-x.pptx.txt"}},
      {"EndOfSwitches", {"--", "--help"}, 2, Printed::kNothing, {rejected}, {}},
      {"UnknownSwitch", {"-x", "good.pptx"}, 2, Printed::kNothing, {rejected}, {"good.pptx.txt"}},
      {"ArchiverReport", {"bad.pptx", "good.pptx"}, 2, Printed::kNothing, {report},
       {"bad.pptx.txt", "good.pptx.txt"}},
      {"ErrorAfterAReport", {"bad.pptx", "blocked.pptx", "good.pptx"}, 1, Printed::kNothing,
       {report, msg::Line("ファイル blocked.pptx.txt を作成できません.")}, {"bad.pptx.txt"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::UnZip);
    const fs::path decks = LayDecks(box);

    const CommandResult r =
        RunCommand(box.programFolder() / "orvindalmquessa", c.args, decks, {"LANG=C.UTF-8"});

    EXPECT_EQ(r.exitStatus, c.exitStatus);
    switch (c.printed) {
      case Printed::kNothing: EXPECT_EQ(r.out, ""); break;
      case Printed::kVersion: EXPECT_EQ(r.out, std::string("Orvindalmquessa ") + E2E_VERSION + "\n"); break;
      case Printed::kHelp:
        EXPECT_TRUE(r.out.starts_with("Usage: orvindalmquessa [-h | -V] [--] DECK.pptx...\n")) << r.out;
        EXPECT_NE(r.out.find("\n使い方: orvindalmquessa "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n終了ステータス: 0 "), std::string::npos) << r.out;
        break;
    }
    ExpectPieces(r.errors, c.shown);
    for (const char* output : {"good.pptx.txt", "-x.pptx.txt", "bad.pptx.txt"}) {
      const bool expected = std::find(c.outputs.begin(), c.outputs.end(), output) != c.outputs.end();
      EXPECT_EQ(fs::exists(decks / output), expected) << output;
    }
  }
}

// Help that cannot be written is a failure, as for any other command.
TEST(CommandTest, HelpThatCannotBeWrittenFails) {
  Sandbox box(Sandbox::Libraries::None);
  const std::string command = (box.programFolder() / "orvindalmquessa").string() + " --help >/dev/full";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
