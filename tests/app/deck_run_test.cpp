// The Windows program's one deck: its parts unpacked into the scratch
// folder, walked into the notes file's text beside the deck.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/main.h"
#include "archive/scratch_folder.h"
#include "archive/unpacked_deck.h"
#include "common/app_error.h"
#include "formats/text/text_notes.h"
#include "support/deck_parts.h"
#include "support/expect_app_error.h"
#include "support/faulty_file_system.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The notes file ends its lines with CR LF on every host, so the expected texts spell it out.
const std::string kCrLf = "\r\n";
std::string Header(int k) { return SlideHeader(k) + kCrLf; }

// An unpacked deck: relative path → content, copied into the scratch folder
// by the stand-in unpacker.
using DeckTree = std::map<std::string, std::string>;

// The slide's number and that of its notes part are independent: the link in this relationship
// part joins them, so slide 1 may point to notesSlide1000.xml.
std::string RelsPath(int k) { return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels"; }
std::string NotesPath(int n) { return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml"; }

// Each test describes a deck as a tree of parts, runs ExtractNotes on it and looks at the output
// file, the scratch folder and the boxes shown. The scratch folder lies under `program_` and the
// output under `decks_`, so leftovers of one are never counted as the other's.
class DeckRunTest : public testing::Test {
 protected:
  // Runs the deck `name`, whose unpacked tree is `tree`; returns the output path.
  std::string Run(const DeckTree& tree, const std::string& name = "deck.pptx") {
    const std::string deck = decks_.path() + name;
    ExtractNotes(UserPath(deck), OpenerFor(tree), ui_, files_, platform::SystemCodePage());
    return deck + ".txt";
  }

  DeckPartsOpener OpenerFor(const DeckTree& tree) {
    // The tree is captured by value, so the opener does not depend on the caller's map. It does
    // hold the fixture's `ui_` and `files_`, and so must not outlive the fixture.
    return UnpackingOpener(
        Scratch(),
        [tree, this](const std::string& archive, const std::string& folder) {
          unpacked_.push_back(archive);
          for (const auto& [relative, content] : tree) {
            // A stream does not create folders, so the part's parents are made first.
            fs::create_directories(fs::path(folder + "/" + relative).parent_path());
            // Binary mode keeps the parts' line ends as given, which the tests on LF and CR LF
            // rely on.
            std::ofstream(folder + "/" + relative, std::ios::binary) << content;
          }
          return Status::Ok();
        },
        ui_, files_);
  }

  std::string Scratch() const { return ScratchFolderIn(program_.path()); }

  TempFolder program_;
  TempFolder decks_;
  RecordingUi ui_;
  // The opener and ExtractNotes share this one, so a failure set here can strike while unpacking,
  // reading, saving or removing.
  FaultyFileSystem files_;
  std::vector<std::string> unpacked_;
};

// Each slide gives its header, its paragraphs and one empty line. SlideRelsPart(0) links no notes,
// so slide 2 has the header and the empty line alone.
TEST_F(DeckRunTest, TwoSlidesHelloWorldAndNoNotesLink) {
  const std::string out = Run({{RelsPath(1), SlideRelsPart(1)},
                               {NotesPath(1), NotesPart({"Hello", "World"})},
                               {RelsPath(2), SlideRelsPart(0)}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + "Hello\r\nWorld\r\n" + kCrLf + Header(2) + kCrLf);
  EXPECT_FALSE(fs::exists(Scratch()));
  EXPECT_TRUE(ui_.shown.empty());
}

// Slide 3 links to notes part 9, which the tree lacks. The marker then stands where the paragraphs
// would, unlike slides 1 and 2, which link none and get no marker.
TEST_F(DeckRunTest, MissingNotesPartGivesTheMarker) {
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)},
                               {RelsPath(2), SlideRelsPart(0)},
                               {RelsPath(3), SlideRelsPart(9)}});
  EXPECT_EQ(ReadWholeFile(out),
            Header(1) + kCrLf + Header(2) + kCrLf + Header(3) + kNotesNotFoundMarker + kCrLf);
}

// Slide 4 and its notes are in the tree, but slide 3 is not, so the walk ends after 2 and "never"
// must not appear.
TEST_F(DeckRunTest, WalkStopsAtTheFirstGapInSlideNumbers) {
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)},
                               {RelsPath(2), SlideRelsPart(0)},
                               {RelsPath(4), SlideRelsPart(4)},
                               {NotesPath(4), NotesPart({"never"})}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + kCrLf + Header(2) + kCrLf);
}

// The one part makes the scratch folder exist without holding a slide. With no earlier notes in
// the way, an empty file is still written.
TEST_F(DeckRunTest, NoSlidesGivesAnEmptyFile) {
  const std::string out = Run({{"[Content_Types].xml", "x"}});
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(DeckRunTest, ExistingOutputIsReplacedOnlyAfterOk) {
  const DeckTree tree = {{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"new"})}};
  const std::string out = decks_.Write("deck.pptx.txt", "old");

  // Declining is no error: the run returns normally, keeps the old notes and still clears the
  // scratch folder.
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

// Nothing came out of the deck (the archiver has said why): notes written
// earlier stay, and nobody is asked.
TEST_F(DeckRunTest, ADeckWithoutSlidesNeverReplacesNotes) {
  const std::string out = decks_.Write("deck.pptx.txt", "old");
  Run({{"[Content_Types].xml", "x"}});
  EXPECT_EQ(ReadWholeFile(out), "old");
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_FALSE(fs::exists(Scratch()));
}

TEST_F(DeckRunTest, AnErrorLeavesNoOutputAndTheScratchFolderBehind) {
  // A notes part with nothing after its first line leaves nothing to clean.
  const DeckTree bad = {{RelsPath(1), SlideRelsPart(1)},
                        {NotesPath(1), std::string(kXmlDeclaration) + "\r\n"}};
  // The error leaves ExtractNotes before the scratch folder is removed, unlike a declined
  // overwrite. It is thrown and not shown, so telling the user is up to the caller.
  ExpectAppError([&] { Run(bad); }, "カウント文字列不正エラー");
  EXPECT_FALSE(fs::exists(decks_.path() + "deck.pptx.txt"));
  EXPECT_TRUE(fs::exists(Scratch()));  // left for the next run to remove
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DeckRunTest, InvalidUtf8StopsTheRun) {
  ExpectAppError(
      [&] {
        // 0x80 is a UTF-8 continuation byte with no lead byte before it, so it can't be decoded;
        // the run stops and puts no replacement in its place.
        Run({{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"\x80"})}});
      },
      "UTF-8 Unknown code.");
}

TEST_F(DeckRunTest, PartsWithLfLineEndsAndLineBreaksInsideRunsKeepTheirNotes) {
  // The three bytes of the UTF-8 byte-order mark, which must neither hide the declaration behind
  // it nor reach the notes.
  const std::string kBom = "\xEF\xBB\xBF";
  const std::string out =
      Run({{RelsPath(1), SlideRelsPart(1, "\n")},
           {NotesPath(1), NotesPart({"first", "second"}, "\n")},
           {RelsPath(2), SlideRelsPart(2)},
           {NotesPath(2), NotesPart({"line one\r\nline two"})},
           {RelsPath(3), SlideRelsPart(3, "")},  // one line: the declaration is skipped
           {NotesPath(3), NotesPart({"single"}, "")},
           // One line after a byte-order mark, as .NET-based writers save parts.
           {RelsPath(4), kBom + SlideRelsPart(4, "")},
           {NotesPath(4), kBom + NotesPart({"marked"}, "")}});
  // The output has CR LF even where the part used LF, and the break inside the run of slide 2
  // gives two lines of the same notes.
  EXPECT_EQ(ReadWholeFile(out), Header(1) + "first\r\nsecond\r\n" + kCrLf + Header(2) +
                                    "line one\r\nline two\r\n" + kCrLf + Header(3) + "single\r\n" +
                                    kCrLf + Header(4) + "marked\r\n" + kCrLf);
}

// Slides 1 and 2 point to four-digit parts, so the whole number must be read from the link, not a
// fixed count of digits.
TEST_F(DeckRunTest, NotesPartsNumberedFromAThousandOnAreFound) {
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
  // The number 3 matters: this deck has slides 1 and 2, so a leftover slide 3 would continue the
  // walk without a gap and add a third header.
  std::ofstream(Scratch() + "/" + RelsPath(3), std::ios::binary) << SlideRelsPart(0);
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)}, {RelsPath(2), SlideRelsPart(0)}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + kCrLf + Header(2) + kCrLf);
}

// This unpacker reports success but creates nothing, so the final removal finds no folder. That is
// told in a message and not thrown, and the empty notes file is still written.
TEST_F(DeckRunTest, ScratchFolderThatWasNeverCreatedReportsTheFailedRemoval) {
  const std::string deck = decks_.path() + "absent.pptx";
  ExtractNotes(UserPath(deck),
               UnpackingOpener(
                   Scratch(), [](const std::string&, const std::string&) { return Status::Ok(); },
                   ui_, files_),
               ui_, files_, platform::SystemCodePage());
  EXPECT_EQ(fs::file_size(deck + ".txt"), 0u);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].kind, "message");
  EXPECT_EQ(ui_.shown[0].text, "フォルダの削除に失敗しました。");
}

TEST_F(DeckRunTest, OutputThatCannotBeCreatedRaisesWithItsPath) {
  const std::string deck = decks_.path() + "no such folder/deck.pptx";
  ExpectAppError(
      [&] {
        // The tree has a slide, so the run gets as far as creating its output, and the missing
        // folder beside it makes that fail with ENOENT.
        ExtractNotes(UserPath(deck), OpenerFor({{RelsPath(1), SlideRelsPart(0)}}), ui_, files_,
                     platform::SystemCodePage());
      },
      "次のファイルを作成できません: '" + deck + ".txt': " + std::strerror(ENOENT));
}

// Failures of the file system: an error ends the run with the system's text
// and never touches notes written earlier; a lock or a final removal that
// fails does not cost the notes.
TEST_F(DeckRunTest, FileSystemFailures) {
  using Op = FaultyFileSystem::Operation;
  const DeckTree tree = {{RelsPath(1), SlideRelsPart(1)}, {NotesPath(1), NotesPart({"new"})}};
  // A write's failure is told with that write's own reason, after the
  // question, and the notes written earlier stay whole.
  const std::string notWritten =
      "次のファイルに書き込めません: '" + decks_.path() + "deck.pptx.txt': ";
  // The two failures carry different error numbers, so a reason taken from the wrong step would
  // show in the text.
  const std::string writeFails = notWritten + std::strerror(EIO);
  const std::string commitFails = notWritten + std::strerror(ENOSPC);
  const struct {
    const char* name;
    Op operation;
    const char* pathEnd;
    // Used twice: it is the text the faulty file system fails with and the text the run must
    // raise, so it has to pass through unchanged. The row without a lock leaves it empty, since
    // that run goes on and saves.
    std::string error;  // raised by the run; empty when it completes
    const char* notes;  // the notes file afterwards
    bool scratchRemains;
  } cases[] = {
      {"notes part unreadable", Op::kRead, "notesSlide1.xml", "ファイルが見つかりません", "earlier",
       true},
      {"relationship part unreadable", Op::kRead, "slide1.xml.rels", "アクセスが拒否されました",
       "earlier", true},
      {"write fails", Op::kSave, "deck.pptx.txt", writeFails, "earlier", true},
      {"commit fails", Op::kCommit, "deck.pptx.txt", commitFails, "earlier", true},
      {"leftover cannot be removed", Op::kDeleteFolder, "temp_orvindalmquessa",
       "フォルダの削除に失敗しました。", "earlier", true},
      {"no lock to be had", Op::kLock, ".lock", "",
       "############### Slide 1 ###############\r\nnew\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that ends in an error leaves its parts behind, so each row starts from an empty
    // scratch folder.
    fs::remove_all(Scratch());
    // A leftover, so that the removal before unpacking is tried too.
    fs::create_directories(Scratch());
    const std::string out = decks_.Write("deck.pptx.txt", "earlier");
    // Takes away the failure set by the row before, which would otherwise strike in this one too.
    files_.Clear();
    files_.Fail(c.operation, c.pathEnd, c.error);
    ui_ = RecordingUi();
    // Without a yes the run would stop at the question and never reach the write and commit
    // failures.
    ui_.answers = {true};
    if (!c.error.empty())
      ExpectAppError([&] { Run(tree); }, c.error);
    else
      Run(tree);
    EXPECT_EQ(ReadWholeFile(out), c.notes);
    EXPECT_EQ(fs::exists(Scratch()), c.scratchRemains);
    // The overwrite question is the only box allowed: errors are raised, and a lock that can't be
    // had is not mentioned.
    for (const auto& shown : ui_.shown) EXPECT_EQ(shown.kind, "confirm") << shown.text;
    // The deck itself is never on disk, so the notes file must be the one entry; a second would be
    // a temporary file that a failed write left.
    EXPECT_EQ(std::distance(fs::directory_iterator(decks_.path()), fs::directory_iterator()), 1)
        << "a temporary file left beside the notes";
  }
}

TEST_F(DeckRunTest, AFinalRemovalThatFailsIsReportedAfterTheNotesAreSaved) {
  // No scratch folder exists yet, so there is nothing to remove before unpacking and the failure
  // strikes at the end, when the notes are already saved. In the table above, a leftover makes the
  // same failure end the run.
  files_.Fail(FaultyFileSystem::Operation::kDeleteFolder, "temp_orvindalmquessa");
  const std::string out = Run({{RelsPath(1), SlideRelsPart(0)}});
  EXPECT_EQ(ReadWholeFile(out), Header(1) + kCrLf);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, "フォルダの削除に失敗しました。");
}

TEST(ScratchFolder, LiesInTheGivenFolderWithItsLockBeside) {
  // The folder's name is appended directly, so the path given must end in its separator. The lock
  // lies beside the scratch folder and not in it, so removing the folder does not take the lock
  // along.
  EXPECT_EQ(ScratchFolderIn("/opt/o/"), "/opt/o/temp_orvindalmquessa");
  EXPECT_EQ(ScratchLockFile("/opt/o/temp_orvindalmquessa"), "/opt/o/temp_orvindalmquessa.lock");
}

}  // namespace
