#include "notes/deck_run.h"
#include "notes/scratch_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/main.h"
#include "common/app_error.h"
#include "support/deck_parts.h"
#include "support/expect_app_error.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kCrLf = "\r\n";
// In the expected outputs a slide is this header, its notes lines and one more CR LF, so a slide
// without notes is Header(k) + kCrLf.
std::string Header(int k) { return SlideHeader(k) + kCrLf; }

// An unpacked deck: relative path → content, copied into the scratch folder
// by the stand-in unpacker.
using DeckTree = std::map<std::string, std::string>;

std::string RelsPath(int k) { return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels"; }
// Notes numbers are independent of slide numbers: slide k is tied to notes part n by
// SlideRelsPart(n) stored at RelsPath(k), and 0 there means no link.
std::string NotesPath(int n) { return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml"; }

class DeckRunTest : public testing::Test {
 protected:
  // Runs the deck `name`, whose unpacked tree is `tree`; returns the output path.
  std::string Run(const DeckTree& tree, const std::string& name = "deck.pptx") {
    const std::string deck = decks_.path() + name;
    ExtractNotes(deck, SetupFor(tree));
    return deck + ".txt";
  }

  DeckRunSetup SetupFor(const DeckTree& tree) {
    // The tree is captured by copy, so the setup does not depend on the caller's map. It does hold
    // `this` and must not outlive the fixture.
    return {Scratch(),
            [tree, this](const std::string& archive, const std::string& folder) {
              // Noted before anything is written, so a deck whose run fails later still counts.
              unpacked_.push_back(archive);
              for (const auto& [relative, content] : tree) {
                // A file stream creates no folders. With an empty tree this never runs, and the
                // scratch folder is not made either.
                fs::create_directories(fs::path(folder + "/" + relative).parent_path());
                // Binary mode keeps the line ends as given, and the temporary stream closes at the
                // end of the statement, so the file is complete when the run reads it.
                std::ofstream(folder + "/" + relative, std::ios::binary) << content;
              }
            },
            ui_};
  }

  // Kept apart from decks_, so that the deck folder holds nothing but what a run puts beside the
  // deck.
  std::string Scratch() const { return ScratchFolderIn(program_.path()); }

  TempFolder program_;
  TempFolder decks_;
  RecordingUi ui_;
  std::vector<std::string> unpacked_;
};

TEST_F(DeckRunTest, TwoSlidesHelloWorldAndNoNotesLink) {
  const std::string out = Run({{RelsPath(1), SlideRelsPart(1)},
                               {NotesPath(1), NotesPart({"Hello", "World"})},
                               {RelsPath(2), SlideRelsPart(0)}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + "Hello\r\nWorld\r\n" + kCrLf + Header(2) + kCrLf);
  EXPECT_FALSE(fs::exists(Scratch()));
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DeckRunTest, MissingNotesPartGivesTheMarker) {
  // Slides 1 and 2 have no link and get no marker; slide 3 links to part 9, which is not in the
  // tree.
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)},
                               {RelsPath(2), SlideRelsPart(0)},
                               {RelsPath(3), SlideRelsPart(9)}});
  EXPECT_EQ(ReadWholeFile(out),
            Header(1) + kCrLf + Header(2) + kCrLf + Header(3) + kNotesNotFoundMarker + kCrLf);
}

TEST_F(DeckRunTest, WalkStopsAtTheFirstGapInSlideNumbers) {
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)},
                               {RelsPath(2), SlideRelsPart(0)},
                               {RelsPath(4), SlideRelsPart(4)},
                               {NotesPath(4), NotesPart({"never"})}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + kCrLf + Header(2) + kCrLf);
}

TEST_F(DeckRunTest, NoSlidesGivesAnEmptyFile) {
  // One unrelated part makes the unpacker create the scratch folder, so its removal has something
  // to remove.
  const std::string out = Run({{"[Content_Types].xml", "x"}});
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(DeckRunTest, ExistingOutputIsReplacedOnlyAfterOk) {
  const DeckTree tree = {{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"new"})}};
  const std::string out = decks_.Write("deck.pptx.txt", "old");

  ui_.answers = {false};
  Run(tree);
  EXPECT_EQ(ReadWholeFile(out), "old");
  EXPECT_FALSE(fs::exists(Scratch()));  // removed whatever the answer
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].kind, "confirm");
  EXPECT_EQ(ui_.shown[0].text,
            decks_.path() + "deck.pptx.txtはすでに存在しますが、上書きしますか?");

  ui_.answers = {true};
  Run(tree);
  EXPECT_EQ(ReadWholeFile(out), Header(1) + "new\r\n" + kCrLf);
}

TEST_F(DeckRunTest, ErrorStopsTheBatchAndLeavesLaterDecksUnprocessed) {
  const DeckTree good = {{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"ok"})}};
  // A notes part with nothing after its first line leaves nothing to clean.
  const DeckTree bad = {{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), std::string(kXmlDeclaration) + "\r\n"}};
  const std::map<std::string, DeckTree> trees = {
      {"a.pptx", good}, {"b.pptx", bad}, {"c.pptx", good}};
  const bool ended = RunBatch({"a.pptx", "b.pptx", "c.pptx"}, [&](const UserPath& name) {
    ExtractNotes(decks_.path() + name.bytes(), SetupFor(trees.at(name.bytes())));
  }, ui_);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(fs::exists(decks_.path() + "a.pptx.txt"));
  EXPECT_FALSE(fs::exists(decks_.path() + "b.pptx.txt"));
  EXPECT_FALSE(fs::exists(decks_.path() + "c.pptx.txt"));
  // a.pptx and b.pptx; the batch ended before c.pptx was unpacked.
  EXPECT_EQ(unpacked_.size(), 2u);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].kind, "error");
  EXPECT_EQ(ui_.shown[0].text, "カウント文字列不正エラー.");
  EXPECT_TRUE(fs::exists(Scratch()));  // left behind by the failed run
}

TEST_F(DeckRunTest, InvalidUtf8StopsTheRun) {
  // 0x80 is a continuation byte and cannot start a UTF-8 sequence. Without RunBatch around it, the
  // error reaches the caller.
  ExpectAppError([&] { Run({{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"\x80"})}}); },
                 "UTF-8 Unknown code.");
}

TEST_F(DeckRunTest, PartsWithLfLineEndsAndLineBreaksInsideRunsKeepTheirNotes) {
  const std::string out =
      Run({{RelsPath(1), SlideRelsPart(1, "\n")},
           {NotesPath(1), NotesPart({"first", "second"}, "\n")},
           {RelsPath(2), SlideRelsPart(2)},
           {NotesPath(2), NotesPart({"line one\r\nline two"})},
           {RelsPath(3), SlideRelsPart(3, "")},  // one line: the declaration is skipped
           {NotesPath(3), NotesPart({"single"}, "")}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + "first\r\nsecond\r\n" + kCrLf + Header(2) +
                                    "line one\r\nline two\r\n" + kCrLf + Header(3) + "single\r\n" +
                                    kCrLf);
}

TEST_F(DeckRunTest, NotesPartsNumberedFromAThousandOnAreFound) {
  // The notes numbers differ from the slide numbers, so the parts can be found only by reading all
  // four digits of the link.
  const std::string out = Run({{RelsPath(1), SlideRelsPart(1000)},
                               {NotesPath(1000), NotesPart({"thousand"})},
                               {RelsPath(2), SlideRelsPart(1100)},
                               {NotesPath(1100), NotesPart({"eleven hundred"})}});
  EXPECT_EQ(ReadWholeFile(out),
            Header(1) + "thousand\r\n" + kCrLf + Header(2) + "eleven hundred\r\n" + kCrLf);
}

TEST_F(DeckRunTest, LeftoversOfAnEarlierRunAreNotReadAsThisDecks) {
  // A run that stopped with an error left a third slide behind.
  fs::create_directories(Scratch() + "/ppt/slides/_rels");
  // The number 3 matters: it follows on from this deck's two slides, so a leftover would add a
  // third header. A 4 would be hidden by the gap.
  std::ofstream(Scratch() + "/" + RelsPath(3), std::ios::binary) << SlideRelsPart(0);
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)}, {RelsPath(2), SlideRelsPart(0)}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + kCrLf + Header(2) + kCrLf);
}

TEST_F(DeckRunTest, ScratchFolderThatWasNeverCreatedReportsTheFailedRemoval) {
  const std::string deck = decks_.path() + "absent.pptx";
  // An unpacker that creates nothing: the walk finds no slide, the output is empty, and the failed
  // removal is shown as a message instead of ending the run with an error.
  ExtractNotes(deck, {Scratch(), [](const std::string&, const std::string&) {}, ui_});
  EXPECT_EQ(fs::file_size(deck + ".txt"), 0u);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].kind, "message");
  EXPECT_EQ(ui_.shown[0].text, "フォルダの削除に失敗しました。");
}

TEST_F(DeckRunTest, OutputThatCannotBeCreatedRaisesWithItsPath) {
  const std::string deck = decks_.path() + "no such folder/deck.pptx";
  ExpectAppError([&] { ExtractNotes(deck, SetupFor({{RelsPath(1), SlideRelsPart(0)}})); },
                 "ファイル " + deck + ".txt を作成できません");
}

TEST_F(DeckRunTest, FailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
  const std::string out = decks_.Write("deck.pptx.txt", "earlier");
  ui_.answers = {true};
  // Files may not grow past 200 kB: each part stays below that, while five
  // slides sharing one notes part of 64 KiB make a larger output.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process. Ignored, it lets the write past the limit fail with
  // an error the code can report.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowers just the soft limit; with the hard one untouched, the old value can be set again
  // without privileges.
  small.rlim_cur = 200000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  try {
    DeckTree tree = {{NotesPath(1), NotesPart({std::string(65536, 'x')})}};
    // Five times 65,536 characters make 327,680 bytes, well over the limit of 200,000, while the
    // shared part stays under it.
    for (int k = 1; k <= 5; ++k) tree[RelsPath(k)] = SlideRelsPart(1);
    Run(tree);
  } catch (const AppError& e) {
    error = e.what();
  }
  // The limit holds for the whole process, so it is lifted before the checks and later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(error, "ストリームへの書き込みエラー");
  EXPECT_EQ(ReadWholeFile(out), "earlier");
  size_t files = 0;
  // The one file expected is the earlier output. A temporary file left beside it would make two.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(decks_.path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
