/*
 * Tests a deck opened straight from its archive file through OpenDeckInPlace. A file that is no
 * usable archive gives a failed status carrying the reason, and the caller's Ui is shown nothing.
 * Once a deck is open, trouble with one entry leaves the others readable: Part gives null for the
 * bad one, and the problem goes to the Ui. The tests write small archives into a temporary folder
 * and read the messages back from RecordingUi.
 */
#include "archive/in_place_deck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/deck_parts.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// A deck that cannot be read as an archive is refused with the reason.
TEST(InPlaceDeckTest, ADeckThatIsNoArchiveRaisesItsReason) {
  TempFolder decks;
  const std::string zip = ziptest::MakeZip({{.name = "a.xml", .content = "a"}});
  std::string outOfRange = zip;
  // With no archive comment, the file ends in the directory's four-byte little-endian offset and a
  // two-byte comment length. So size - 3 is the offset's top byte, and 0x7F there makes it at
  // least 0x7F000000.
  outOfRange[outOfRange.size() - 3] = '\x7F';  // the directory's offset, past the end
  fs::create_directory(decks.path() + "folder.pptx");
  const struct {
    const char* name;
    std::string path;
    std::string reason;
  } cases[] = {
      {"missing", decks.path() + "missing.pptx", "開けません: No such file or directory"},
      {"a folder", decks.path() + "folder.pptx", "開けません: Is a directory"},
      {"text", decks.Write("text.pptx", "not an archive\n"),
       "ZIP書庫ではないか、途中で切れています"},
      {"truncated", decks.Write("cut.pptx", zip.substr(0, zip.size() - 5)),
       "ZIP書庫ではないか、途中で切れています"},
      {"directory out of range", decks.Write("range.pptx", outOfRange),
       "ZIP書庫が壊れています: central directory out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingUi ui;
    const OpenedDeck opened = OpenDeckInPlace(UserPath(c.path), ui);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.status.reason(), c.reason);
    EXPECT_TRUE(ui.shown.empty());
  }
}

// A part that fails its check is absent and reported once, naming it;
// nothing is written anywhere.
TEST(InPlaceDeckTest, AProblemWithAPartIsReportedAndThePartIsAbsent) {
  TempFolder decks;
  // The rels part has a sound checksum; notesSlide1 is stored with a CRC of 5, which its content
  // does not have.
  const std::string deck = decks.Write(
      "deck.pptx",
      ziptest::MakeZip(
          {{.name = "ppt/slides/_rels/slide1.xml.rels", .content = SlideRelsPart(1)},
           {.name = "ppt/notesSlides/notesSlide1.xml", .content = NotesPart({"n"}), .crc = 5}}));
  RecordingUi ui;
  const std::unique_ptr<DeckParts> parts = OpenDeckInPlace(UserPath(deck), ui).value;

  const auto rels = parts->Part("ppt/slides/_rels/slide1.xml.rels").value;
  ASSERT_NE(rels, nullptr);
  EXPECT_EQ(rels->bytes(), SlideRelsPart(1));
  EXPECT_EQ(parts->Part("ppt/notesSlides/notesSlide1.xml").value, nullptr);
  // Asking again must give null again without a second report. notesSlide2, which the archive does
  // not hold, gives null and no report at all.
  EXPECT_EQ(parts->Part("ppt/notesSlides/notesSlide1.xml").value, nullptr);
  EXPECT_EQ(parts->Part("ppt/notesSlides/notesSlide2.xml").value, nullptr);
  parts->Close();

  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "report");
  EXPECT_EQ(ui.shown[0].text, "error: ppt/notesSlides/notesSlide1.xml: CRC mismatch\n");
  EXPECT_EQ(ui.shown[0].caption, "ZIP書庫");
  EXPECT_EQ(std::distance(fs::directory_iterator(decks.path()), fs::directory_iterator()), 1);
}

// A deck with countless bad copies of a part reports as many as the
// libraries list, and says that more came.
TEST(InPlaceDeckTest, ReportsStopAfterFiftyProblems) {
  TempFolder decks;
  std::vector<ziptest::Item> items;
  for (int i = 0; i < 200; ++i) items.push_back({.name = "ppt/a.xml", .content = "a", .crc = 1});
  RecordingUi ui;
  const auto parts =
      OpenDeckInPlace(UserPath(decks.Write("deck.pptx", ziptest::MakeZip(items))), ui).value;
  EXPECT_EQ(parts->Part("ppt/a.xml").value, nullptr);
  // Entries 0 to 49 are the fifty problems listed, entry 50 the closing line. The first copy fails
  // its CRC; the later ones share its name and are refused for that.
  ASSERT_EQ(ui.shown.size(), 51u);
  EXPECT_EQ(ui.shown[0].text, "error: ppt/a.xml: CRC mismatch\n");
  EXPECT_EQ(ui.shown[49].text, "error: ppt/a.xml: same file as an earlier entry, not extracted\n");
  EXPECT_EQ(ui.shown[50].text, "error: more entries with problems not listed\n");
}

}  // namespace
