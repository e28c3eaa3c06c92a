// The command as a user and a script meet it: the switches, the messages in
// the user's language naming the argument they are about, where the notes
// go, and the exit status that tells a clean batch (0) from one stopped by
// an error (1) and one that finished with something to report (2).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "checks.h"
#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

enum class Printed { kNothing, kHelp, kVersion, kNotes };
enum class Locale { kEnglish, kJapanese };

struct CommandCase {
  const char* name;
  Locale locale;
  std::vector<std::string> args;
  int exitStatus;
  Printed printed;
  std::vector<std::string> shown;    // pieces of standard error, in order; none: it is empty
  std::vector<std::string> outputs;  // every notes file below the folder afterwards
  std::string notesOut = {};         // standard output, for Printed::kNotes
};

std::string Notes(const std::string& text) { return msg::Header(1) + text + "\r\n\r\n"; }

// The folder every case runs in: sound decks at three depths, one named like
// a switch, one the archiver reports on, one whose output file cannot be
// created, a folder named like a deck, a deck whose name another has, a link
// to a folder and an empty output folder.
fs::path LayDecks(const Sandbox& box) {
  box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
  box.Write("decks/-x.pptx", BuildZip(MiniDeck({{"Good"}})));
  box.Write("decks/bad.pptx", "This is not an archive.\n");
  box.Write("decks/blocked.pptx", BuildZip(MiniDeck({{"Good"}})));
  fs::create_directory(box.root() / "decks/blocked.pptx.txt");
  fs::create_directory(box.root() / "decks/folder.pptx");
  box.Write("decks/sub/one.pptx", BuildZip(MiniDeck({{"One"}})));
  box.Write("decks/sub/deeper/two.pptx", BuildZip(MiniDeck({{"Two"}})));
  box.Write("decks/sub/readme.txt", "not a deck");
  box.Write("decks/other/good.pptx", BuildZip(MiniDeck({{"Other"}})));
  fs::create_directory_symlink("../other", box.root() / "decks/sub/link");
  fs::create_directory(box.root() / "decks/out");
  return box.root() / "decks";
}

// The notes files below `folder`, as paths relative to it; links to folders
// are not followed.
std::vector<std::string> NotesFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().string().ends_with(".pptx.txt"))
      files.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(files.begin(), files.end());
  return files;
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

TEST(CommandTest, SwitchesMessagesAndExitStatuses) {
  using msg::Line;
  const bool sevenZip = SystemSevenZip().has_value();
  const std::string reportEn =
      "orvindalmquessa: bad.pptx: " + std::string(sevenZip ? "7-zip32.dll" : "Zip32.dll") + ": ";
  const std::string reportJa =
      "orvindalmquessa: bad.pptx: " + ReportCaption(sevenZip ? Route::SevenZip : Route::UnZip) +
      ": ";
  const std::string missing = "No such file or directory";
  const std::string sameName =
      "a deck of the same name already has its notes in the output folder, skipped";
  const Locale en = Locale::kEnglish, ja = Locale::kJapanese;
  const CommandCase cases[] = {
      {"Help", en, {"--help"}, 0, Printed::kHelp, {}, {}},
      {"HelpInJapanese", ja, {"good.pptx", "-h"}, 0, Printed::kHelp, {}, {}},
      {"Version", en, {"--version"}, 0, Printed::kVersion, {}, {}},
      {"ShortVersion", ja, {"-V"}, 0, Printed::kVersion, {}, {}},
      {"CleanDeck", en, {"good.pptx"}, 0, Printed::kNothing, {}, {"good.pptx.txt"}},
      {"DeckNamedLikeASwitch", en, {"--", "-x.pptx"}, 0, Printed::kNothing, {}, {"-x.pptx.txt"}},
      {"EndOfSwitches",
       en,
       {"--", "--help"},
       2,
       Printed::kNothing,
       {Line("--help", msg::en::kRejected)},
       {}},
      {"RejectedInJapanese",
       ja,
       {"notes.doc", "good.pptx"},
       2,
       Printed::kNothing,
       {Line("notes.doc", msg::kRejected)},
       {"good.pptx.txt"}},
      {"ArchiverReport",
       en,
       {"bad.pptx", "good.pptx"},
       2,
       Printed::kNothing,
       {reportEn},
       {"bad.pptx.txt", "good.pptx.txt"}},
      {"ArchiverReportInJapanese",
       ja,
       {"bad.pptx"},
       2,
       Printed::kNothing,
       {reportJa},
       {"bad.pptx.txt"}},
      {"ErrorAfterAReport",
       en,
       {"bad.pptx", "blocked.pptx", "good.pptx"},
       1,
       Printed::kNothing,
       {reportEn, Line("blocked.pptx", "file blocked.pptx.txt cannot be created.")},
       {"bad.pptx.txt"}},
      {"ErrorInJapanese",
       ja,
       {"blocked.pptx"},
       1,
       Printed::kNothing,
       {Line("blocked.pptx", "ファイル blocked.pptx.txt を作成できません.")},
       {}},
      {"MissingDeck",
       en,
       {"typo.pptx", "good.pptx"},
       2,
       Printed::kNothing,
       {Line("typo.pptx", missing)},
       {"good.pptx.txt"}},
      {"FolderNamedLikeADeck",
       en,
       {"folder.pptx"},
       2,
       Printed::kNothing,
       {Line("folder.pptx", "Is a directory")},
       {}},
      {"FolderWithoutRecursive",
       en,
       {"sub"},
       2,
       Printed::kNothing,
       {Line("sub", msg::en::kRejected)},
       {}},
      {"Recursive",
       en,
       {"-r", "sub"},
       0,
       Printed::kNothing,
       {},
       {"sub/deeper/two.pptx.txt", "sub/one.pptx.txt"}},
      {"OutputDir",
       en,
       {"-o", "out", "good.pptx", "sub/one.pptx"},
       0,
       Printed::kNothing,
       {},
       {"out/good.pptx.txt", "out/one.pptx.txt"}},
      {"OutputDirRefusesASecondDeckOfTheSameName",
       en,
       {"--output-dir=out", "good.pptx", "other/good.pptx"},
       2,
       Printed::kNothing,
       {Line("other/good.pptx", sameName)},
       {"out/good.pptx.txt"}},
      {"OutputDirMissing",
       en,
       {"-o", "nowhere", "good.pptx"},
       1,
       Printed::kNothing,
       {Line("nowhere", missing)},
       {}},
      {"Stdout", en, {"-c", "good.pptx"}, 0, Printed::kNotes, {}, {}, Notes("Good")},
      {"StdoutSeveralWithAMissingDeck",
       en,
       {"--stdout", "good.pptx", "typo.pptx", "sub/one.pptx"},
       2,
       Printed::kNotes,
       {Line("typo.pptx", missing)},
       {},
       "==> good.pptx <==\n" + Notes("Good") + "==> sub/one.pptx <==\n" + Notes("One")},
      {"StdoutRecursive",
       en,
       {"-c", "-r", "sub"},
       0,
       Printed::kNotes,
       {},
       {},
       "==> sub/deeper/two.pptx <==\n" + Notes("Two") + "==> sub/one.pptx <==\n" + Notes("One")},
      {"Jobs",
       en,
       {"-j", "3", "good.pptx", "typo.pptx", "-r", "sub", "bad.pptx"},
       2,
       Printed::kNothing,
       {Line("typo.pptx", missing), reportEn},
       {"bad.pptx.txt", "good.pptx.txt", "sub/deeper/two.pptx.txt", "sub/one.pptx.txt"}},
      {"JobsStdoutInArgumentOrder",
       en,
       {"--jobs=4", "-c", "sub/deeper/two.pptx", "good.pptx", "sub/one.pptx"},
       0,
       Printed::kNotes,
       {},
       {},
       "==> sub/deeper/two.pptx <==\n" + Notes("Two") + "==> good.pptx <==\n" + Notes("Good") +
           "==> sub/one.pptx <==\n" + Notes("One")},
      {"JobsStopAtAnError",
       en,
       {"-j2", "blocked.pptx"},
       1,
       Printed::kNothing,
       {Line("blocked.pptx", "file blocked.pptx.txt cannot be created.")},
       {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::UnZip);
    const fs::path decks = LayDecks(box);

    const CommandResult r = RunCommand(box.programFolder() / "orvindalmquessa", c.args, decks,
                                       {c.locale == en ? "LANG=C.UTF-8" : kJapanese});

    EXPECT_EQ(r.exitStatus, c.exitStatus);
    switch (c.printed) {
      case Printed::kNothing: EXPECT_EQ(r.out, ""); break;
      case Printed::kVersion:
        EXPECT_EQ(r.out, std::string("Orvindalmquessa ") + E2E_VERSION + "\n");
        break;
      case Printed::kNotes: EXPECT_TRUE(SameBytes(r.out, c.notesOut)); break;
      case Printed::kHelp:
        if (c.locale == en) {
          EXPECT_TRUE(r.out.starts_with("Usage: orvindalmquessa [OPTION]... DECK...\n")) << r.out;
          EXPECT_NE(r.out.find("\n  -j, --jobs=N "), std::string::npos) << r.out;
          EXPECT_EQ(r.out.find("使い方"), std::string::npos) << r.out;
        } else {
          EXPECT_TRUE(r.out.starts_with("使い方: orvindalmquessa [オプション]... ファイル...\n"))
              << r.out;
          EXPECT_NE(r.out.find("\n終了ステータス: 0 "), std::string::npos) << r.out;
          EXPECT_EQ(r.out.find("Usage"), std::string::npos) << r.out;
        }
        break;
    }
    ExpectPieces(r.errors, c.shown);
    EXPECT_EQ(NotesFiles(decks), c.outputs);
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// Under -j the decks run at the same time, but their questions come in
// argument order: the long first deck's before the short second one's, whose
// run ends long before.
TEST(CommandTest, JobsAskInArgumentOrder) {
  Sandbox box(Sandbox::Libraries::UnZip);
  std::vector<std::vector<std::string>> longNotes(400, std::vector<std::string>{"Long"});
  const fs::path longDeck = box.Write("decks/long.pptx", BuildZip(MiniDeck(longNotes)));
  const fs::path shortDeck = box.Write("decks/short.pptx", BuildZip(MiniDeck({{"Short"}})));
  box.Write("decks/long.pptx.txt", "old long");
  box.Write("decks/short.pptx.txt", "old short");

  const RunResult r =
      box.Run({"-j", "2", "long.pptx", "short.pptx"}, "y\nn\n", box.root() / "decks");

  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.errors, msg::OverwriteQuestion("long.pptx") + msg::OverwriteQuestion("short.pptx"));
  EXPECT_NE(ReadWholeFile(longDeck.string() + ".txt"), "old long");
  EXPECT_EQ(ReadWholeFile(shortDeck.string() + ".txt"), "old short");
}

// A scratch folder of a run that was killed is removed by the next run; one
// whose run still holds its lock is left alone.
TEST(CommandTest, AbandonedScratchFoldersGoLockedOnesStay) {
  Sandbox box(Sandbox::Libraries::UnZip);
  const fs::path deck = box.Write("decks/talk.pptx", BuildZip(MiniDeck({{"Talk"}})));
  box.Write("prog/temp_orvindalmquessa.KILLED/ppt/slides/_rels/slide1.xml.rels", "left over");
  box.Write("prog/temp_orvindalmquessa.ALIVE1/deck0/part", "in use");
  const int held =
      ::open((box.programFolder() / "temp_orvindalmquessa.ALIVE1").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const RunResult r = box.Run({deck.string()});

  EXPECT_EQ(r.exitStatus, 0) << r.errors;
  EXPECT_EQ(ReadWholeFile(deck.string() + ".txt"), Notes("Talk"));
  EXPECT_FALSE(fs::exists(box.programFolder() / "temp_orvindalmquessa.KILLED"));
  EXPECT_EQ(ReadWholeFile(box.programFolder() / "temp_orvindalmquessa.ALIVE1/deck0/part"),
            "in use");
  ::close(held);
}

// Help that cannot be written is a failure, as for any other command.
TEST(CommandTest, HelpThatCannotBeWrittenFails) {
  Sandbox box(Sandbox::Libraries::None);
  const std::string command =
      (box.programFolder() / "orvindalmquessa").string() + " --help >/dev/full";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
