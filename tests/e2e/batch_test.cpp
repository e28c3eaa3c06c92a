// The batch as a user meets it: messages, the overwrite question, the order of
// decks, decks that fail on their own, and the choice of archiver library.
#include <gtest/gtest.h>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

using msg::Header;

// Output of a MiniDeck whose slides each hold one paragraph.
std::string OneParagraphPerSlide(const std::vector<std::string>& notes) {
  std::string out;
  for (std::size_t i = 0; i < notes.size(); ++i)
    out += Header(static_cast<int>(i) + 1) + notes[i] + "\r\n\r\n";
  return out;
}

std::string Deck(const std::vector<std::string>& notes) {
  std::vector<std::vector<std::string>> slides;
  for (const std::string& n : notes) slides.push_back({n});
  return BuildZip(MiniDeck(slides));
}

// a.pptx b.ppt c.pptx: a is processed, b is rejected, then c is processed,
// and so are their messages. Both outputs exist beforehand, so each deck's
// question marks its turn.
TEST(BatchTest, DecksAndRejectionsFollowArgumentOrder) {
  Sandbox box(Sandbox::Libraries::None);
  box.Write("decks/a.pptx", Deck({"Deck A"}));
  box.Write("decks/b.ppt", Deck({"Deck B"}));
  box.Write("decks/c.pptx", Deck({"Deck C"}));
  box.Write("decks/a.pptx.txt", "old a");
  box.Write("decks/c.pptx.txt", "old c");

  const RunResult r =
      box.RunAtTerminal({"a.pptx", "b.ppt", "c.pptx"}, "y\ny\n", box.root() / "decks");

  EXPECT_EQ(r.exitStatus, 2);
  const std::size_t rb = r.errors.find(msg::Line("b.ppt", msg::kRejected));
  const std::size_t qa = r.errors.find(msg::OverwriteQuestion("a.pptx"));
  const std::size_t qc = r.errors.find(msg::OverwriteQuestion("c.pptx"));
  ASSERT_NE(qa, std::string::npos) << r.errors;
  ASSERT_NE(rb, std::string::npos) << r.errors;
  ASSERT_NE(qc, std::string::npos) << r.errors;
  // Each argument's messages come in its place among the decks.
  EXPECT_LT(qa, rb);
  EXPECT_LT(rb, qc);
  EXPECT_EQ(ReadWholeFile(box.root() / "decks/a.pptx.txt"), OneParagraphPerSlide({"Deck A"}));
  EXPECT_EQ(ReadWholeFile(box.root() / "decks/c.pptx.txt"), OneParagraphPerSlide({"Deck C"}));
  EXPECT_FALSE(fs::exists(box.root() / "decks/b.ppt.txt"));
}

// A deck is a file whose name ends in one of the format's extensions, in
// any case.
TEST(BatchTest, AcceptsDecksByTheEndOfTheirNames) {
  struct Case {
    const char* name;
    bool accepted;
  };
  for (const Case& c : {Case{"talk.pptx", true}, Case{"talk.PPTX", true}, Case{"talk.pptm", true},
                        Case{"talk.Ppsx", true}, Case{"talk.ppsm", true}, Case{"talk.potx", true},
                        Case{"talk.POTM", true}, Case{"talk.pptx.bak", false},
                        Case{"talk.pptx.txt", false}, Case{"talk.ppt", false}}) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path path = box.Write(std::string("decks/") + c.name, Deck({"Hello"}));
    const RunResult r = box.Run({path.string()});
    EXPECT_EQ(r.exitStatus, c.accepted ? 0 : 2);
    EXPECT_EQ(r.errors, c.accepted ? "" : msg::Line(path.string(), msg::kRejected));
    EXPECT_EQ(fs::exists(path.string() + ".txt"), c.accepted);
  }
}

struct OverwriteCase {
  const char* name;
  std::string typed;
  bool overwritten;
  friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

class OverwriteTest : public testing::TestWithParam<OverwriteCase> {};

// At a terminal the question is one line like every message, and only y or
// yes overwrites.
TEST_P(OverwriteTest, AnswerAtATerminalDecidesAndScratchFolderIsRemovedEitherWay) {
  const OverwriteCase& c = GetParam();
  Sandbox box(Sandbox::Libraries::None);
  const fs::path deck = box.CopyFixture("powerpoint-style.pptx", "decks/talk.pptx");
  const std::string old = "old notes\r\n";
  box.Write("decks/talk.pptx.txt", old);

  const RunResult r = box.RunAtTerminal({deck.string()}, c.typed);

  EXPECT_EQ(r.exitStatus, c.overwritten ? 0 : 2);
  const std::string question = msg::OverwriteQuestion(deck.string());
  EXPECT_EQ(r.errors.substr(0, question.size()), question);
  EXPECT_EQ(r.errors.find(msg::kTitle + ": ", question.size()), std::string::npos) << r.errors;
  const std::string expected =
      c.overwritten ? ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt")) : old;
  EXPECT_TRUE(SameBytes(ReadWholeFile(deck.string() + ".txt"), expected));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteTest,
    testing::Values(OverwriteCase{"y", "y\n", true}, OverwriteCase{"Yes", "Yes\n", true},
                    OverwriteCase{"EmptyLine", "\n", false}, OverwriteCase{"No", "no\n", false},
                    OverwriteCase{"Ok", "ok\n", false}, OverwriteCase{"Okay", "okay\n", false},
                    OverwriteCase{"EndOfInput", "\x04", false}),
    [](const testing::TestParamInfo<OverwriteCase>& info) { return info.param.name; });

// Without a terminal nobody is asked and nothing of standard input is read:
// in a shell loop over a list of decks, the list stays for the loop.
TEST(BatchTest, WithoutATerminalExistingNotesAreKeptAndInputIsLeftAlone) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  box.Write("decks/a.pptx", Deck({"Deck A"}));
  box.Write("decks/b.pptx", Deck({"Deck B"}));
  box.Write("decks/a.pptx.txt", "old a");
  const std::string loop = "while read f; do \"$0\" \"$f\"; echo \"$f: $?\"; done";

  const CommandResult r = RunCommand(
      Command{"/bin/sh",
              {"-c", loop, (box.programFolder() / "orvindalmquessa").string()},
              decks,
              {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TMPDIR=" + box.TemporaryFolder().string()},
              "a.pptx\nb.pptx\n",
              std::nullopt});

  EXPECT_EQ(r.out, "a.pptx: 2\nb.pptx: 0\n");
  EXPECT_EQ(r.errors, msg::Line("a.pptx", msg::en::NotOverwritten("a.pptx.txt")));
  EXPECT_EQ(ReadWholeFile(decks / "a.pptx.txt"), "old a");
  EXPECT_EQ(ReadWholeFile(decks / "b.pptx.txt"), OneParagraphPerSlide({"Deck B"}));
}

// A deck that fails is reported with its name and the reason and writes
// nothing; the batch goes on with the next deck, and the exit status is 1.
struct FailureCase {
  const char* name;
  std::string notesPart;       // empty: the deck is sound
  std::string shownText;       // %s stands for the broken deck's output path
  bool outputBlocked = false;  // a folder sits where the output file goes
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class DeckFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(DeckFailureTest, TheBatchGoesOn) {
  const FailureCase& c = GetParam();
  Sandbox box(Sandbox::Libraries::None);
  const fs::path first = box.Write("decks/first.pptx", Deck({"First"}));
  std::vector<ZipEntry> bad = MiniDeck({{"Broken"}});
  for (ZipEntry& e : bad) {
    if (e.name == "ppt/notesSlides/notesSlide1.xml" && !c.notesPart.empty()) e.data = c.notesPart;
  }
  const fs::path broken = box.Write("decks/broken.pptx", BuildZip(bad));
  const std::string brokenOutput = broken.string() + ".txt";
  if (c.outputBlocked) fs::create_directory(brokenOutput);
  const fs::path last = box.Write("decks/last.pptx", Deck({"Last"}));

  // English, where the system's reasons are English whatever is installed.
  const RunResult r = box.Run({first.string(), broken.string(), last.string()}, std::nullopt,
                              std::nullopt, {"LANG=C.UTF-8"});

  EXPECT_EQ(r.exitStatus, 1);
  std::string shown = c.shownText;
  if (const std::size_t at = shown.find("%s"); at != std::string::npos)
    shown.replace(at, 2, brokenOutput);
  EXPECT_EQ(r.errors, msg::Line(broken.string(), shown));
  EXPECT_EQ(ReadWholeFile(first.string() + ".txt"), OneParagraphPerSlide({"First"}));
  EXPECT_FALSE(fs::is_regular_file(brokenOutput));
  EXPECT_EQ(ReadWholeFile(last.string() + ".txt"), OneParagraphPerSlide({"Last"}));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DeckFailureTest,
    testing::Values(
        // A part holding only its declaration line has an empty notes text.
        FailureCase{"EmptyNotesText", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                    "invalid count string in a notes part"},
        // A byte that cannot start a UTF-8 sequence.
        FailureCase{
            "InvalidUtf8",
            "<?xml version=\"1.0\"?>\r\n<p:notes><p:txBody><a:p><a:r><a:t>\x80</a:t></a:r></a:p>"
            "</p:txBody></p:notes>",
            "UTF-8 Unknown code."},
        // A folder where the output file goes is not replaced.
        FailureCase{"OutputIsAFolder", "", "will not write '%s': not a regular file", true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Every deck starts from an empty scratch folder: the slides of a longer
// deck before it must not show up in a shorter deck's output.
class ScratchFolderTest : public testing::TestWithParam<Route> {};

TEST_P(ScratchFolderTest, NothingCarriesOverToTheNextDeck) {
  Sandbox box(GetParam());
  const fs::path three = box.Write("decks/three.pptx", Deck({"One", "Two", "Three"}));
  const fs::path one = box.Write("decks/one.pptx", Deck({"Only"}));

  const RunResult r = box.Run({three.string(), one.string()});

  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(ReadWholeFile(three.string() + ".txt"), OneParagraphPerSlide({"One", "Two", "Three"}));
  EXPECT_EQ(ReadWholeFile(one.string() + ".txt"), OneParagraphPerSlide({"Only"}));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(Routes, ScratchFolderTest, testing::ValuesIn(kAllRoutes),
                         [](const testing::TestParamInfo<Route>& info) {
                           return RouteName(info.param);
                         });

// --archiver names the library that unpacks the decks; an unreadable deck
// makes the chosen route show itself through its report's caption, and
// the other library beside it is not used.
TEST(LibraryChoiceTest, ArchiverSwitchChoosesTheRoute) {
  for (const Route route : {Route::SevenZip, Route::UnZip}) {
    SCOPED_TRACE(RouteName(route));
    Sandbox box(Sandbox::Libraries::None);
    fs::copy_file(E2E_UNZIP32, box.programFolder() / "UNZIP32.DLL");
    fs::copy_file(E2E_SEVENZIP32, box.programFolder() / "7-zip32.dll");
    // A ZIP signature and nothing after it: the archiver must say so.
    const fs::path deck = box.Write("decks/broken.pptx", "PK\x03\x04 This is not an archive.\n");

    const RunResult r = box.Run({ArchiverSwitch(route), deck.string()});

    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(ReportLine(r.errors, ReportCaption(route)), "") << r.errors;
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// A library that cannot be loaded fails the run once, before any deck:
// one message naming it, exit status 1, nothing written, no scratch folder.
TEST(LibraryChoiceTest, MissingOrBrokenLibraryIsOneErrorForTheRun) {
  struct Case {
    const char* name;
    const char* archiver;
    const char* libraryFile;  // contents of a library that cannot be loaded; null: none there
    std::string why;          // after the library's name; "@" stands for its path
  };
  const std::string notFound = ": cannot open shared object file: No such file or directory";
  for (const Case& c : {
           Case{"NoUnZip", "UNZIP32.DLL", nullptr,
                "cannot load the archiver library: UNZIP32.DLL" + notFound},
           Case{"NoSevenZip", "7-zip32.dll", nullptr,
                "cannot load the archiver library: 7-zip32.dll" + notFound},
           Case{"SevenZipNotALibrary", "7-zip32.dll",
                "not a shared object, but text long enough to be read for the header of one",
                "cannot load the archiver library: @: invalid ELF header"},
           Case{"UnZipEmptyFile", "UNZIP32.DLL", "",
                "cannot load the archiver library: @: file too short"},
           // A library, but not the one named: the 7-zip stand-in as UNZIP32.DLL.
           Case{"UnZipWithoutItsEntryPoint", "UNZIP32.DLL", nullptr,
                "the archiver library lacks the entry point Wiz_SingleEntryUnzip"},
       }) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path library = box.programFolder() / c.archiver;
    if (c.libraryFile) box.Write(std::string("prog/") + c.archiver, c.libraryFile);
    if (std::string(c.name) == "UnZipWithoutItsEntryPoint") fs::copy_file(E2E_SEVENZIP32, library);
    const fs::path first = box.CopyFixture("pptxgenjs-raw.pptx", "decks/first.pptx");
    const fs::path second = box.CopyFixture("pptxgenjs-raw.pptx", "decks/second.pptx");

    const RunResult r =
        box.Run({std::string("--archiver=") + c.archiver, first.string(), second.string()},
                std::nullopt, std::nullopt, {"LANG=C.UTF-8"});

    EXPECT_EQ(r.exitStatus, 1);
    std::string why = c.why;
    if (const std::size_t at = why.find('@'); at != std::string::npos)
      why.replace(at, 1, library.string());
    EXPECT_EQ(r.errors, msg::Line(c.archiver, why));
    EXPECT_FALSE(fs::exists(first.string() + ".txt"));
    EXPECT_FALSE(fs::exists(second.string() + ".txt"));
    EXPECT_TRUE(fs::is_empty(box.TemporaryFolder()));
  }
}

}  // namespace
