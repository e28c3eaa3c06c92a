// The batch as a user meets it: messages, the overwrite question, the order of
// decks, the stop on the first error, and the choice of archiver library.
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

// a.pptx b.ppt c.pptx: a is processed, b is rejected, then c is processed.
// Both outputs exist beforehand, so each deck's question marks its turn.
TEST(BatchTest, DecksAndRejectionsFollowArgumentOrder) {
  Sandbox box(Sandbox::Libraries::UnZip);
  box.Write("decks/a.pptx", Deck({"Deck A"}));
  box.Write("decks/c.pptx", Deck({"Deck C"}));
  box.Write("decks/a.pptx.txt", "old a");
  box.Write("decks/c.pptx.txt", "old c");

  const RunResult r = box.Run({"a.pptx", "b.ppt", "c.pptx"}, "y\ny\n", box.root() / "decks");

  EXPECT_EQ(r.exitStatus, 2);
  const std::size_t qa = r.errors.find(msg::OverwriteQuestion("a.pptx"));
  const std::size_t rb = r.errors.find(msg::Line("b.ppt", msg::kRejected));
  const std::size_t qc = r.errors.find(msg::OverwriteQuestion("c.pptx"));
  ASSERT_NE(qa, std::string::npos) << r.errors;
  ASSERT_NE(rb, std::string::npos) << r.errors;
  ASSERT_NE(qc, std::string::npos) << r.errors;
  EXPECT_LT(qa, rb);
  EXPECT_LT(rb, qc);
  EXPECT_EQ(ReadWholeFile(box.root() / "decks/a.pptx.txt"), OneParagraphPerSlide({"Deck A"}));
  EXPECT_EQ(ReadWholeFile(box.root() / "decks/c.pptx.txt"), OneParagraphPerSlide({"Deck C"}));
  EXPECT_FALSE(fs::exists(box.root() / "decks/b.ppt.txt"));
}

// ".pptx" anywhere in the argument, case-sensitively.
TEST(BatchTest, AcceptsArgumentsByTheirPptxText) {
  struct Case {
    const char* name;
    bool accepted;
  };
  for (const Case& c :
       {Case{"talk.pptx.bak", true}, Case{"talk.PPTX", false}, Case{"talk.ppt", false}}) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::UnZip);
    const fs::path path = box.Write(std::string("decks/") + c.name, Deck({"Hello"}));
    const RunResult r = box.Run({path.string()});
    EXPECT_EQ(r.exitStatus, c.accepted ? 0 : 2);
    EXPECT_EQ(r.errors, c.accepted ? "" : msg::Line(path.string(), msg::kRejected));
    EXPECT_EQ(fs::exists(path.string() + ".txt"), c.accepted);
  }
}

struct OverwriteCase {
  const char* name;
  std::optional<std::string> answer;  // nullopt: standard input is empty
  bool overwritten;
  friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

class OverwriteTest : public testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteTest, AnswerDecidesAndScratchFolderIsRemovedEitherWay) {
  const OverwriteCase& c = GetParam();
  Sandbox box(Sandbox::Libraries::UnZip);
  const fs::path deck = box.CopyFixture("powerpoint-style.pptx", "decks/talk.pptx");
  const std::string old = "old notes\r\n";
  box.Write("decks/talk.pptx.txt", old);

  const RunResult r = c.answer ? box.Run({deck.string()}, *c.answer) : box.Run({deck.string()});

  EXPECT_EQ(r.exitStatus, 0);
  const std::string question = msg::OverwriteQuestion(deck.string());
  EXPECT_EQ(r.errors.substr(0, question.size()), question);
  EXPECT_EQ(r.errors.find(msg::kTitle + ": "), std::string::npos) << r.errors;
  const std::string expected =
      c.overwritten ? ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt")) : old;
  EXPECT_TRUE(SameBytes(ReadWholeFile(deck.string() + ".txt"), expected));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteTest,
    testing::Values(OverwriteCase{"EmptyLine", "\n", true}, OverwriteCase{"Ok", "ok\n", true},
                    OverwriteCase{"OK", "OK\n", true}, OverwriteCase{"y", "y\n", true},
                    OverwriteCase{"Yes", "Yes\n", true}, OverwriteCase{"No", "no\n", false},
                    OverwriteCase{"Cancel", "Cancel\n", false},
                    OverwriteCase{"Okay", "okay\n", false},
                    OverwriteCase{"EndOfInput", std::nullopt, false}),
    [](const testing::TestParamInfo<OverwriteCase>& info) { return info.param.name; });

// An error ends the batch: the decks before it keep their output, the deck
// itself and those after it get none, and the exit status is 1.
struct ErrorCase {
  const char* name;
  std::string notesPart;       // empty: the deck is sound
  std::string shownText;       // %s stands for the broken deck's output path
  bool outputBlocked = false;  // a folder sits where the output file goes
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorStopsBatchTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorStopsBatchTest, LaterDecksAreLeftAlone) {
  const ErrorCase& c = GetParam();
  Sandbox box(Sandbox::Libraries::UnZip);
  const fs::path first = box.Write("decks/first.pptx", Deck({"First"}));
  std::vector<ZipEntry> bad = MiniDeck({{"Broken"}});
  for (ZipEntry& e : bad) {
    if (e.name == "ppt/notesSlides/notesSlide1.xml" && !c.notesPart.empty()) e.data = c.notesPart;
  }
  const fs::path broken = box.Write("decks/broken.pptx", BuildZip(bad));
  const std::string brokenOutput = broken.string() + ".txt";
  if (c.outputBlocked) fs::create_directory(brokenOutput);
  const fs::path last = box.Write("decks/last.pptx", Deck({"Last"}));

  const RunResult r = box.Run({first.string(), broken.string(), last.string()});

  EXPECT_EQ(r.exitStatus, 1);
  std::string shown = c.shownText;
  if (const std::size_t at = shown.find("%s"); at != std::string::npos)
    shown.replace(at, 2, brokenOutput);
  EXPECT_EQ(r.errors, msg::Line(broken.string(), shown));
  EXPECT_EQ(ReadWholeFile(first.string() + ".txt"), OneParagraphPerSlide({"First"}));
  EXPECT_FALSE(fs::is_regular_file(brokenOutput));
  EXPECT_FALSE(fs::exists(last.string() + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorStopsBatchTest,
    testing::Values(
        // A part holding only its declaration line has an empty notes text;
        // the message ends in a byte above "." and gets one appended.
        ErrorCase{"EmptyNotesText", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                  "カウント文字列不正エラー."},
        // A byte that cannot start a UTF-8 sequence; the text already ends in ".".
        ErrorCase{
            "InvalidUtf8",
            "<?xml version=\"1.0\"?>\r\n<p:notes><p:txBody><a:p><a:r><a:t>\x80</a:t></a:r></a:p>"
            "</p:txBody></p:notes>",
            "UTF-8 Unknown code."},
        // The output file cannot be created.
        ErrorCase{"OutputNotCreatable", "", "ファイル %s を作成できません.", true}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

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

INSTANTIATE_TEST_SUITE_P(Routes, ScratchFolderTest, testing::Values(Route::SevenZip, Route::UnZip),
                         [](const testing::TestParamInfo<Route>& info) {
                           return RouteName(info.param);
                         });

// Which library serves the decks. An unreadable deck makes the chosen
// route show itself through its report's caption.
TEST(LibraryChoiceTest, RouteFollowsTheFilesBesideTheProgram) {
  if (SystemSevenZip()) GTEST_SKIP() << "an installed 7-zip32.dll is always found";
  struct Case {
    const char* name;
    bool unzip, sevenZip, sevenZipFolder;
    Route expected;
  };
  for (const Case& c : {Case{"OnlyUnZip", true, false, false, Route::UnZip},
                        Case{"OnlySevenZip", false, true, false, Route::SevenZip},
                        Case{"BothPreferSevenZip", true, true, false, Route::SevenZip},
                        Case{"FolderNamedSevenZipDoesNotCount", true, false, true, Route::UnZip}}) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    if (c.unzip) fs::copy_file(E2E_UNZIP32, box.programFolder() / "UNZIP32.DLL");
    if (c.sevenZip) fs::copy_file(E2E_SEVENZIP32, box.programFolder() / "7-zip32.dll");
    if (c.sevenZipFolder) fs::create_directory(box.programFolder() / "7-zip32.dll");
    const fs::path deck = box.Write("decks/broken.pptx", "This is not an archive.\n");

    const RunResult r = box.Run({deck.string()});

    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(ReportLine(r.errors, ReportCaption(c.expected)), "") << r.errors;
  }
}

TEST(LibraryChoiceTest, MissingOrBrokenLibraryStopsAtTheFirstDeck) {
  if (SystemSevenZip()) GTEST_SKIP() << "an installed 7-zip32.dll is always found";
  struct Case {
    const char* name;
    bool unzip;
    const char* sevenZipFile;  // contents of a 7-zip32.dll that cannot be loaded
    std::string shownText;
  };
  for (const Case& c :
       {Case{"NoLibrary", false, nullptr, "UNZIP32.DLLがインストールされていません。."},
        Case{"SevenZipNotALibrary", true, "not a shared object", "7-zip32.dllが見つかりません。."},
        Case{"SevenZipEmptyFile", true, "", "7-zip32.dllが見つかりません。."}}) {
    SCOPED_TRACE(c.name);
    Sandbox box(c.unzip ? Sandbox::Libraries::UnZip : Sandbox::Libraries::None);
    if (c.sevenZipFile) box.Write("prog/7-zip32.dll", c.sevenZipFile);
    const fs::path first = box.CopyFixture("pptxgenjs-raw.pptx", "decks/first.pptx");
    const fs::path second = box.CopyFixture("pptxgenjs-raw.pptx", "decks/second.pptx");

    const RunResult r = box.Run({first.string(), second.string()});

    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.errors, msg::Line(first.string(), c.shownText));
    EXPECT_FALSE(fs::exists(first.string() + ".txt"));
    EXPECT_FALSE(fs::exists(second.string() + ".txt"));
  }
}

}  // namespace
