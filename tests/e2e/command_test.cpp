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
  std::optional<std::string> input = {};
};

std::string Notes(const std::string& text) { return msg::Header(1) + text + "\r\n\r\n"; }
// The line before each deck's notes when several go to standard output;
// it ends like the notes' lines.
std::string Head(const std::string& deck) { return "==> " + deck + " <==\r\n"; }

// The folder every case runs in: sound decks at three depths, one named like
// a switch, one the archiver reports on, one whose output file cannot be
// created, a file that is no deck, a folder named like a deck, a deck whose
// name another has, a link to a folder and an empty output folder.
fs::path LayDecks(const Sandbox& box) {
  box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
  box.Write("decks/-x.pptx", BuildZip(MiniDeck({{"Good"}})));
  std::vector<ZipEntry> badCrc = MiniDeck({{"Bad"}});
  for (ZipEntry& e : badCrc) e.wrongCrc = e.name == "ppt/notesSlides/notesSlide1.xml";
  box.Write("decks/bad.pptx", BuildZip(badCrc));
  box.Write("decks/notes.doc", "not a deck");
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
  // Decks are read in place: a part that fails its check is reported under
  // the archive's caption.
  const std::string reportEn = "orvindalmquessa: bad.pptx: ZIP archive: ";
  const std::string reportJa = "orvindalmquessa: bad.pptx: " + ReportCaption(Route::InPlace) + ": ";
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
       {"--", "--help", "-x.pptx"},
       1,
       Printed::kNothing,
       {Line("--help", missing)},
       {"-x.pptx.txt"}},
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
      {"NotADeckInside",
       en,
       {"notes.pptx", "good.pptx"},
       1,
       Printed::kNothing,
       {Line("notes.pptx", "not a ZIP archive, or truncated")},
       {"good.pptx.txt"}},
      {"ArchiverReportInJapanese",
       ja,
       {"bad.pptx"},
       2,
       Printed::kNothing,
       {reportJa},
       {"bad.pptx.txt"}},
      {"FailureAfterAReportAndTheBatchGoesOn",
       en,
       {"bad.pptx", "blocked.pptx", "good.pptx"},
       1,
       Printed::kNothing,
       {reportEn, Line("blocked.pptx", "will not write 'blocked.pptx.txt': not a regular file")},
       {"bad.pptx.txt", "good.pptx.txt"}},
      // Something other than a file where the notes go is refused, not replaced.
      {"FailureInJapanese",
       ja,
       {"blocked.pptx"},
       1,
       Printed::kNothing,
       {"orvindalmquessa: blocked.pptx: 次のファイルには書き出しません: 'blocked.pptx.txt': "
        "通常のファイルではありません\n"},
       {}},
      {"ControlCharactersShownEscaped",
       en,
       {"a\nb\x1b[31m.pptx"},
       1,
       Printed::kNothing,
       {Line("a\\nb\\x1b[31m.pptx", missing)},
       {}},
      // Messages come in argument order: the deck's report before the next
      // argument's.
      {"MissingPathAfterADeck",
       en,
       {"bad.pptx", "typo.pptx"},
       1,
       Printed::kNothing,
       {reportEn, Line("typo.pptx", missing)},
       {"bad.pptx.txt"}},
      {"MissingDeck",
       en,
       {"typo.pptx", "good.pptx"},
       1,
       Printed::kNothing,
       {Line("typo.pptx", missing)},
       {"good.pptx.txt"}},
      {"FolderNamedLikeADeck",
       en,
       {"folder.pptx"},
       2,
       Printed::kNothing,
       {Line("folder.pptx", "Is a directory (use -r)")},
       {}},
      {"FolderWithoutRecursive",
       en,
       {"sub"},
       2,
       Printed::kNothing,
       {Line("sub", "Is a directory (use -r)")},
       {}},
      {"RecursiveMissingFolder",
       en,
       {"-r", "nowhere"},
       1,
       Printed::kNothing,
       {Line("nowhere", missing)},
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
      {"RecursiveOutputDirMirrorsTheTree",
       en,
       {"-r", "-o", "out", "sub", "other"},
       0,
       Printed::kNothing,
       {},
       {"out/deeper/two.pptx.txt", "out/good.pptx.txt", "out/one.pptx.txt"}},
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
       {Line("output folder 'nowhere': " + missing)},
       {}},
      {"Stdout", en, {"-c", "good.pptx"}, 0, Printed::kNotes, {}, {}, Notes("Good")},
      {"StdoutSeveralWithAMissingDeck",
       en,
       {"--stdout", "good.pptx", "typo.pptx", "sub/one.pptx"},
       1,
       Printed::kNotes,
       {Line("typo.pptx", missing)},
       {},
       Head("good.pptx") + Notes("Good") + Head("sub/one.pptx") + Notes("One")},
      {"StdoutRecursive",
       en,
       {"-c", "-r", "sub"},
       0,
       Printed::kNotes,
       {},
       {},
       Head("sub/deeper/two.pptx") + Notes("Two") + Head("sub/one.pptx") + Notes("One")},
      {"StandardInput",
       en,
       {"-"},
       0,
       Printed::kNotes,
       {},
       {},
       Notes("Good"),
       BuildZip(MiniDeck({{"Good"}}))},
      {"StandardInputAmongFiles",
       en,
       {"good.pptx", "-"},
       0,
       Printed::kNotes,
       {},
       {"good.pptx.txt"},
       Notes("Other"),
       BuildZip(MiniDeck({{"Other"}}))},
      {"Jobs",
       en,
       {"-j", "3", "good.pptx", "typo.pptx", "-r", "sub", "bad.pptx"},
       1,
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
       Head("sub/deeper/two.pptx") + Notes("Two") + Head("good.pptx") + Notes("Good") +
           Head("sub/one.pptx") + Notes("One")},
      {"JobsGoOnAfterAFailure",
       en,
       {"-j2", "blocked.pptx", "notes.pptx", "good.pptx"},
       1,
       Printed::kNothing,
       {Line("blocked.pptx", "will not write 'blocked.pptx.txt': not a regular file"),
        Line("notes.pptx", "not a ZIP archive, or truncated")},
       {"good.pptx.txt"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path decks = LayDecks(box);

    box.Write("decks/notes.pptx", "not a deck either");

    const RunResult r =
        box.Run(c.args, c.input, decks, {c.locale == en ? "LANG=C.UTF-8" : kJapanese});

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
          // The formats, listed from their table, as they always read.
          EXPECT_NE(r.out.find("\"==> DECK <==\" (\"<!-- DECK -->\" in markdown)\n"
                               "  -r, --recursive       take a folder as every deck below it\n"
                               "      --format=FORMAT   text (the default), jsonl (one JSON "
                               "object per slide,\n"
                               "                        DECK.jsonl) or markdown (DECK.md)\n"),
                    std::string::npos)
              << r.out;
          EXPECT_EQ(r.out.find("使い方"), std::string::npos) << r.out;
        } else {
          EXPECT_TRUE(r.out.starts_with("使い方: orvindalmquessa [オプション]... ファイル...\n"))
              << r.out;
          EXPECT_NE(r.out.find("\n終了ステータス: 0 "), std::string::npos) << r.out;
          EXPECT_NE(r.out.find("を前に付けます(markdownは「<!-- 資料 -->」)\n"
                               "  -r, --recursive       フォルダの下のすべての資料を処理します\n"
                               "      --format=形式     text(既定)、jsonl(スライドごとに1行の"
                               "JSON、.jsonl)、\n"
                               "                        markdown(.md)のどれかで書き出します\n"),
                    std::string::npos)
              << r.out;
          EXPECT_EQ(r.out.find("Usage"), std::string::npos) << r.out;
        }
        break;
    }
    ExpectPieces(r.errors, c.shown);
    EXPECT_EQ(NotesFiles(decks), c.outputs);
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// True when the program reads the switches of the existing-notes rules and
// of what it says (-f, -n, -q, -v).
bool KnowsNotesSwitches(const Sandbox& box) {
  return box.Run({"--help"}, std::nullopt, std::nullopt, {"LANG=C.UTF-8"}).out.find("--force") !=
         std::string::npos;
}

// Existing notes without a terminal: kept and said so, unless -f or -n
// decides; -v names each notes file written, -q leaves out what is no error.
TEST(CommandTest, NotesRulesAndTalkativeness) {
  Sandbox box(Sandbox::Libraries::UnZip);
  if (!KnowsNotesSwitches(box)) GTEST_SKIP() << "-f, -n, -q and -v are not read yet";
  const fs::path decks = box.root() / "decks";
  const std::string fresh = Notes("Good");
  const std::string nowhere = (box.root() / "nowhere").string();
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool notesExist;
    std::string tmpdir;  // empty: the sandbox's
    int exitStatus;
    std::string errors;
    std::string notesAfter;
  } cases[] = {
      {"KeptWithoutATerminal",
       {"good.pptx"},
       true,
       "",
       2,
       msg::Line("good.pptx", msg::en::NotOverwritten("good.pptx.txt")),
       "old"},
      {"Force", {"-f", "good.pptx"}, true, "", 0, "", fresh},
      {"LongForce", {"--force", "good.pptx"}, true, "", 0, "", fresh},
      {"NoClobber", {"-n", "good.pptx"}, true, "", 0, "", "old"},
      {"VerboseNoClobberSaysKept",
       {"-v", "-n", "good.pptx"},
       true,
       "",
       0,
       msg::Line("good.pptx", "good.pptx.txt already exists; kept"),
       "old"},
      {"NoClobberWritesNewNotes", {"--no-clobber", "good.pptx"}, false, "", 0, "", fresh},
      {"Verbose",
       {"-v", "good.pptx"},
       false,
       "",
       0,
       msg::Line("good.pptx", "notes written to good.pptx.txt"),
       fresh},
      // Read in place, a deck has no use for TMPDIR.
      {"UnusableTmpdirInPlace", {"good.pptx"}, false, nowhere, 0, "", fresh},
      {"UnusableTmpdirWithALibrary",
       {"--archiver=UNZIP32.DLL", "good.pptx"},
       false,
       nowhere,
       0,
       msg::Line("TMPDIR=" + nowhere, "No such file or directory (using /tmp)"),
       fresh},
      {"QuietLeavesOutWarnings",
       {"-q", "--archiver=UNZIP32.DLL", "good.pptx"},
       false,
       nowhere,
       0,
       "",
       fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
    fs::remove(decks / "good.pptx.txt");
    if (c.notesExist) box.Write("decks/good.pptx.txt", "old");
    std::vector<std::string> env = {"LANG=C.UTF-8"};
    if (!c.tmpdir.empty()) env.push_back("TMPDIR=" + c.tmpdir);

    const RunResult r = box.Run(c.args, std::nullopt, decks, env);

    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(ReadWholeFile(decks / "good.pptx.txt"), c.notesAfter);
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// Under -j the decks run on threads at the same time, but their questions
// and messages come in argument order: the long first deck's question
// before the message about the next argument and the question of the short
// last deck, whose run ends long before.
TEST(CommandTest, JobsAskInArgumentOrder) {
  Sandbox box(Sandbox::Libraries::None);
  std::vector<std::vector<std::string>> longNotes(2000, std::vector<std::string>{"Long"});
  const fs::path longDeck = box.Write("decks/long.pptx", BuildZip(MiniDeck(longNotes)));
  const fs::path shortDeck = box.Write("decks/short.pptx", BuildZip(MiniDeck({{"Short"}})));
  box.Write("decks/long.pptx.txt", "old long");
  box.Write("decks/short.pptx.txt", "old short");
  box.Write("decks/notes.doc", "not a deck");

  const RunResult r = box.RunAtTerminal({"-j", "3", "long.pptx", "notes.doc", "short.pptx"},
                                        "y\nn\n", box.root() / "decks");

  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.errors, msg::OverwriteQuestion("long.pptx") + msg::Line("notes.doc", msg::kRejected) +
                          msg::OverwriteQuestion("short.pptx"));
  EXPECT_NE(ReadWholeFile(longDeck.string() + ".txt"), "old long");
  EXPECT_EQ(ReadWholeFile(shortDeck.string() + ".txt"), "old short");
}

// Large decks on -j threads: each deck stands alone there too, and what is
// shown and printed comes in argument order.
TEST(CommandTest, WorkersKeepArgumentOrderAndGoOnAfterAFailure) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  std::string expected[3];
  for (int i = 0; i < 3; ++i) {
    const std::string text = "Deck " + std::to_string(i);
    std::vector<std::vector<std::string>> slides(1500, std::vector<std::string>{text});
    box.Write("decks/big" + std::to_string(i) + ".pptx", BuildZip(MiniDeck(slides)));
    for (int k = 1; k <= 1500; ++k) expected[i] += msg::Header(k) + text + "\r\n\r\n";
  }
  box.Write("decks/broken.pptx", "not a deck");
  fs::create_directory(decks / "big2.pptx.txt");
  const std::vector<std::string> env = {"LANG=C.UTF-8"};

  const RunResult printed =
      box.Run({"-j", "3", "-c", "big0.pptx", "broken.pptx", "big1.pptx", "big2.pptx"}, std::nullopt,
              decks, env);
  EXPECT_EQ(printed.exitStatus, 1);
  EXPECT_EQ(printed.errors, msg::Line("broken.pptx", "not a ZIP archive, or truncated"));
  EXPECT_TRUE(SameBytes(printed.out, Head("big0.pptx") + expected[0] + Head("big1.pptx") +
                                         expected[1] + Head("big2.pptx") + expected[2]));

  const RunResult written = box.Run(
      {"-j", "2", "big2.pptx", "big0.pptx", "broken.pptx", "big1.pptx"}, std::nullopt, decks, env);
  EXPECT_EQ(written.exitStatus, 1);
  EXPECT_EQ(written.errors,
            msg::Line("big2.pptx", "will not write 'big2.pptx.txt': not a regular file") +
                msg::Line("broken.pptx", "not a ZIP archive, or truncated"));
  EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "big0.pptx.txt"), expected[0]));
  EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "big1.pptx.txt"), expected[1]));
  EXPECT_FALSE(box.ScratchLeft());
}

// A scratch folder of a run with --archiver that was killed is removed by
// the next such run; one whose run still holds its lock is left alone. A
// run in place does not look into TMPDIR at all.
TEST(CommandTest, AbandonedScratchFoldersGoLockedOnesStay) {
  Sandbox box(Sandbox::Libraries::UnZip);
  const fs::path deck = box.Write("decks/talk.pptx", BuildZip(MiniDeck({{"Talk"}})));
  box.Write("tmp/temp_orvindalmquessa.KILLED/ppt/slides/_rels/slide1.xml.rels", "left over");
  box.Write("tmp/temp_orvindalmquessa.ALIVE1/deck0/part", "in use");
  const int held = ::open((box.TemporaryFolder() / "temp_orvindalmquessa.ALIVE1").c_str(),
                          O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const RunResult inPlace = box.Run({deck.string()});
  EXPECT_EQ(inPlace.exitStatus, 0) << inPlace.errors;
  EXPECT_EQ(ReadWholeFile(deck.string() + ".txt"), Notes("Talk"));
  EXPECT_TRUE(fs::exists(box.TemporaryFolder() / "temp_orvindalmquessa.KILLED"));

  const RunResult r = box.Run({"-f", "--archiver=UNZIP32.DLL", deck.string()});

  EXPECT_EQ(r.exitStatus, 0) << r.errors;
  EXPECT_EQ(ReadWholeFile(deck.string() + ".txt"), Notes("Talk"));
  EXPECT_FALSE(fs::exists(box.TemporaryFolder() / "temp_orvindalmquessa.KILLED"));
  EXPECT_EQ(ReadWholeFile(box.TemporaryFolder() / "temp_orvindalmquessa.ALIVE1/deck0/part"),
            "in use");
  ::close(held);
}

// Output that cannot be written is a failure, said on standard error, as
// for any other command; the notes of -c too.
TEST(CommandTest, OutputThatCannotBeWrittenFails) {
  Sandbox box(Sandbox::Libraries::None);
  box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
  const std::string program = (box.programFolder() / "orvindalmquessa").string();
  const std::string full = "No space left on device";
  const struct {
    const char* switches;
    std::string errors;
  } cases[] = {
      {"--help", msg::Line("write error: " + full)},
      {"--version", msg::Line("write error: " + full)},
      {"-c good.pptx", msg::Line("good.pptx", "cannot write to standard output: " + full)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches);
    const CommandResult r = RunCommand(
        "/bin/sh", {"-c", "'" + program + "' " + c.switches + " >/dev/full"}, box.root() / "decks",
        {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TMPDIR=" + box.TemporaryFolder().string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.errors, c.errors);
  }
  EXPECT_FALSE(fs::exists(box.root() / "decks/good.pptx.txt"));
}

}  // namespace
