// Every deck gives the same notes read in place as unpacked by either
// archiver library (our own, beside this test program), or is refused by
// both: the fixture decks, the bundled sample, and crafted archives with
// every departure and hostile construction the reader refuses or reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/in_place_deck.h"
#include "archive/seven_zip_route.h"
#include "archive/unpacked_deck.h"
#include "archive/unzip_route.h"
#include "formats/text/text_notes.h"
#include "platform/platform.h"
#include "support/deck_parts.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using ziptest::Item;

enum class Source { kInPlace, kSevenZip, kUnZip };

// The notes as streamed, or nullopt when the deck failed or gave no slide.
using NotesLines = std::optional<std::string>;

// The two fields are independent: a deck can give its notes and still have a problem reported
// along the way.
struct Run {
  NotesLines notes;
  bool reported = false;
};

// Opens the deck by the chosen source, walks it with the text writer and keeps what was written.
// Each call has its own scratch folder and interface, so files unpacked or messages shown by one
// route cannot leak into the result of another.
Run NotesThrough(Source source, const std::string& deck) {
  TempFolder scratch;
  RecordingUi ui;
  platform::FileSystem& files = platform::SystemFileSystem();
  const std::string folder = scratch.path() + "temp_orvindalmquessa";
  DeckPartsOpener opener;
  switch (source) {
    case Source::kInPlace: opener = InPlaceOpener(ui); break;
    case Source::kSevenZip:
      // The lambda binds the interface, leaving the archive and folder arguments that
      // UnpackingOpener supplies. The captured references stay valid because the opener does not
      // outlive this function.
      opener = UnpackingOpener(
          folder,
          [&ui](const std::string& a, const std::string& f) { return SevenZipExtract(a, f, ui); },
          ui, files);
      break;
    case Source::kUnZip:
      opener = UnpackingOpener(
          folder,
          [&ui, &files](const std::string& a, const std::string& f) {
            return UnzipExtract(a, f, ui, files);
          },
          ui, files);
      break;
  }
  Run run;
  // A deck that does not open leaves notes at nullopt, but its messages are still counted below.
  if (const OpenedDeck opened = opener(UserPath(deck)); opened.ok()) {
    StringOutput output;
    TextNotes text(platform::SystemCodePage(), output);
    const bool walked = WalkDeck(*opened.value, {TextNotes::kNeeds}, text).ok();
    // A walk that fails after writing some notes is discarded whole, and a walk that writes
    // nothing counts as a failure too.
    if (std::string bytes = output.Take(); walked && !bytes.empty()) run.notes = std::move(bytes);
    // Closing comes before the messages are examined, so one shown while closing counts, and while
    // the scratch folder still exists.
    opened.value->Close();
  }
  run.reported = std::any_of(ui.shown.begin(), ui.shown.end(),
                             [](const RecordingUi::Shown& s) { return s.kind == "report"; });
  return run;
}

// Runs the deck three times, with the in-place reading as the yardstick for both libraries. Two
// nullopt results compare equal, so refusal by every route passes as agreement; a test that needs
// the notes to be there must check that itself.
void ExpectSameNotesOnEveryRoute(const std::string& deck) {
  const Run inPlace = NotesThrough(Source::kInPlace, deck);
  const Run sevenZip = NotesThrough(Source::kSevenZip, deck);
  const Run unzip = NotesThrough(Source::kUnZip, deck);
  EXPECT_EQ(inPlace.notes, sevenZip.notes) << "in place against 7-zip32.dll";
  EXPECT_EQ(inPlace.notes, unzip.notes) << "in place against UNZIP32.DLL";
  // A problem the library routes report about a deck that is read at all
  // is reported in place too, when it concerns a part that is read.
  if (inPlace.notes && !sevenZip.reported) {
    EXPECT_FALSE(inPlace.reported);
  }
}

std::vector<std::string> FixtureDecks() {
  std::vector<std::string> decks;
  for (const auto& entry : fs::directory_iterator(DECK_FIXTURES))
    if (entry.path().extension() == ".pptx") decks.push_back(entry.path().string());
  // Directory iteration has no fixed order; sorting makes runs repeatable. The sample is added
  // afterwards and so stays last.
  std::sort(decks.begin(), decks.end());
  decks.push_back(DECK_SAMPLE);
  return decks;
}

TEST(DeckSourcesTest, FixtureDecksAndTheSampleGiveTheSameNotes) {
  const std::vector<std::string> decks = FixtureDecks();
  // At least seven fixtures and the sample. Without this, a wrong or empty folder would leave
  // little to compare and the test would still pass.
  ASSERT_GE(decks.size(), 8u);
  for (const std::string& deck : decks) {
    SCOPED_TRACE(deck);
    ExpectSameNotesOnEveryRoute(deck);
    // Agreement alone would also hold if all the routes refused the deck, so the notes are
    // required here.
    EXPECT_TRUE(NotesThrough(Source::kInPlace, deck).notes.has_value());
  }
}

// Decks kept outside the repository (the benchmark decks, large ones among
// them): every deck in the folder ORV_MORE_DECKS names, when it is set.
TEST(DeckSourcesTest, DecksOfAFolderGiveTheSameNotes) {
  const char* folder = std::getenv("ORV_MORE_DECKS");
  if (folder == nullptr) GTEST_SKIP() << "ORV_MORE_DECKS names no folder of decks";
  int decks = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // The comparison is exact, so a file ending in .PPTX is passed over. Subfolders are searched
    // as well.
    if (entry.path().extension() != ".pptx") continue;
    SCOPED_TRACE(entry.path().string());
    ExpectSameNotesOnEveryRoute(entry.path().string());
    ++decks;
  }
  // A folder that was named but holds no decks fails, as nothing would have been compared.
  EXPECT_GT(decks, 0);
}

// ---- crafted decks --------------------------------------------------------

std::string Rels(int k) { return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels"; }
std::string Notes(int n) { return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml"; }

// Three slides with notes, as items to edit.
std::vector<Item> Deck() {
  // The order matters to callers that count entries: item 0 is the content types, then
  // relationship and notes parts alternate, which makes item 2 the notes of slide 1.
  std::vector<Item> items = {{.name = "[Content_Types].xml", .content = "types"}};
  for (int k = 1; k <= 3; ++k) {
    items.push_back({.name = Rels(k), .content = SlideRelsPart(k)});
    items.push_back({.name = Notes(k), .content = NotesPart({"notes " + std::to_string(k)})});
  }
  return items;
}

// The deck with `edit` applied to the item named `name`.
template <typename Edit>
std::vector<Item> Edited(const std::string& name, Edit edit) {
  // A name that matches no item leaves the deck as it was, so a misspelt name would quietly test a
  // well-formed archive.
  std::vector<Item> items = Deck();
  for (Item& item : items)
    if (item.name == name) edit(item);
  return items;
}

// With `first` the extra items go ahead of the deck's own, for cases where the earlier of two
// entries claiming a name matters. Their order among themselves is kept either way.
std::vector<Item> Plus(std::vector<Item> items, const std::vector<Item>& more, bool first = false) {
  items.insert(first ? items.begin() : items.end(), more.begin(), more.end());
  return items;
}

std::string Zip(const std::vector<Item>& items, bool zip64End = false) {
  return ziptest::MakeZip(items, zip64End);
}

// Flips one byte of the central name of the entry at `index`.
std::string WithCentralNameFlip(std::string zip, int index) {
  // Reads a little-endian number from its highest byte down: the bytes 34 12 (hex) give 0x12, then
  // 0x12 << 8 | 0x34 = 0x1234. The cast keeps bytes above 0x7F from being sign-extended.
  auto get = [&zip](std::size_t i, int bytes) {
    std::uint32_t v = 0;
    for (int b = bytes - 1; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(zip[i + b]);
    return v;
  };
  // The end record is the last 22 bytes only when the archive has no comment; the directory's
  // offset is at byte 16 of it. Offsets are used as they stand, so nothing may precede the
  // archive.
  std::size_t record = get(zip.size() - 22 + 16, 4);
  // A central record is 46 fixed bytes followed by the name, extra field and comment, whose
  // lengths are at bytes 28, 30 and 32.
  for (int i = 0; i < index; ++i)
    record += 46 + get(record + 28, 2) + get(record + 30, 2) + get(record + 32, 2);
  // The name must be longer than 20 bytes or the flip lands beyond it. For index 2,
  // notesSlide1.xml becomes noterSlide1.xml; the local header keeps the old name.
  zip[record + 46 + 20] ^= 0x01;
  return zip;
}

// Slide 2's notes part shares the data of slide 1's.
std::string SharedNotes() {
  ziptest::ZipBuilder builder;
  std::uint64_t notes1 = 0;
  for (const Item& item : Deck()) {
    // Slide 2's notes get no local entry of their own, only the central record added after the
    // loop.
    if (item.name == Notes(2)) continue;
    const ziptest::Placed placed = builder.Add(item);
    if (item.name == Notes(1)) notes1 = placed.offset;
  }
  // The content given is the same as that of slide 1's notes, so the record describes the data it
  // points at, while the local header there bears the other name.
  builder.AddCentral({.name = Notes(2), .content = NotesPart({"notes 1"})}, notes1);
  return builder.Finish();
}

std::string Cut(std::string zip, std::size_t keep) { return zip.substr(0, keep); }

struct Crafted {
  const char* label;
  std::string bytes;
};

std::vector<Crafted> CraftedDecks() {
  const std::string deck = Zip(Deck());
  const std::string fixture = ReadWholeFile(std::string(DECK_FIXTURES) + "/powerpoint-style.pptx");
  std::string commentCut = deck;
  // Without a comment, the end record's last two bytes are the comment length. Its low byte
  // becomes 50 although no bytes follow.
  commentCut[commentCut.size() - 2] = 50;
  std::string countDiffers = deck;
  // Bytes 10 and 8 of the 22-byte end record start the total count and the count on this disk.
  // Both now say 2, while the archive holds seven entries.
  countDiffers[countDiffers.size() - 12] = 2;
  countDiffers[countDiffers.size() - 14] = 2;
  return {
      {"well-formed", deck},
      {"not an archive", "This is not an archive.\n"},
      {"empty file", ""},
      {"encrypted deck (an OLE file)", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0')},
      {"cut in half", Cut(fixture, fixture.size() / 2)},
      {"cut before its end record", Cut(deck, deck.size() - 10)},
      {"wrong CRC in a notes part", Zip(Edited(Notes(1), [](Item& i) { i.crc = 1; }))},
      {"wrong CRC in a relationship part", Zip(Edited(Rels(2), [](Item& i) { i.crc = 1; }))},
      {"notes part declared larger", Zip(Edited(Notes(2), [](Item& i) { i.declaredSize = 9999; }))},
      {"notes part inflating past its claim",
       Zip(Edited(Notes(2), [](Item& i) { i.declaredSize = 10; }))},
      {"encrypted notes part", Zip(Edited(Notes(1), [](Item& i) { i.flags = 1; }))},
      {"relationship part as a link",
       Zip(Edited(Rels(2), [](Item& i) { i.externalAttributes = 0120777u << 16; }))},
      {"unsupported method", Zip(Edited(Rels(3), [](Item& i) { i.method = 14; }))},
      {"shared data", SharedNotes()},
      {"central name differs from the local one", WithCentralNameFlip(deck, 2)},
      {"a second notes part of the same name",
       Zip(Plus(Deck(), {{.name = Notes(1), .content = NotesPart({"crafted"})}}))},
      {"the same part spelt otherwise, first",
       Zip(Plus(Deck(),
                {{.name = "./ppt\\notesSlides//notesSlide1.xml",
                  .content = NotesPart({"spelt otherwise"})}},
                true))},
      {"a refused first copy keeps the name",
       Zip(Plus(Deck(), {{.name = Notes(1), .content = NotesPart({"bad"}), .crc = 3}}, true))},
      {"names differing in case", Zip(Plus(Deck(), {{.name = "PPT/slides/_rels/slide4.xml.rels",
                                                     .content = SlideRelsPart(1)}}))},
      {"names leaving the folder",
       Zip(Plus(Deck(),
                {{.name = "../ppt/slides/_rels/slide4.xml.rels", .content = SlideRelsPart(1)},
                 {.name = "/ppt/slides/_rels/slide4.xml.rels", .content = SlideRelsPart(1)},
                 {.name = "ppt/../../slide4.xml.rels", .content = "x"}}))},
      {"a link where the notes folder goes, parts through it",
       Zip(Plus(Deck(),
                {{.name = "ppt/notesSlides",
                  .content = "/tmp",
                  .method = 0,
                  .externalAttributes = 0120777u << 16}},
                true))},
      {"a folder entry where a notes part goes",
       Zip(Plus(Deck(), {{.name = Notes(2) + "/", .method = 0}}, true))},
      {"a folder by its attributes where a notes part goes",
       Zip(Plus(Deck(),
                {{.name = Notes(2), .method = 0, .madeBy = 0x0014, .externalAttributes = 0x10}},
                true))},
      {"a file where the notes folder goes",
       Zip(Plus(Deck(), {{.name = "ppt/notesSlides", .content = "file"}}, true))},
      {"a folder entry after the parts",
       Zip(Plus(Deck(), {{.name = Notes(3) + "/", .method = 0}}))},
      {"ZIP64", Zip(Edited(Notes(1), [](Item& i) { i.zip64 = true; }), true)},
      {"data descriptors", Zip(Edited(Rels(1), [](Item& i) { i.descriptor = true; }))},
      {"stored parts", Zip(Edited(Notes(3), [](Item& i) { i.method = 0; }))},
      {"data before the archive", "MZ" + std::string(998, 'p') + deck},
      {"data before a ZIP64 archive", "MZ" + std::string(998, 'p') + Zip(Deck(), true)},
      {"comment length past the end", commentCut},
      {"end record counts two entries", countDiffers},
      {"UTF-8 flagged names", Zip(Edited(Notes(1), [](Item& i) { i.flags = 0x0800; }))},
  };
}

// The cases name no expected outcome. The test asks only that the three routes agree, whether they
// read the deck or refuse it, so a new case needs just a label and its bytes.
TEST(DeckSourcesTest, CraftedDecksGiveTheSameNotesOrAreRefusedByAll) {
  for (const Crafted& crafted : CraftedDecks()) {
    SCOPED_TRACE(crafted.label);
    TempFolder decks;
    ExpectSameNotesOnEveryRoute(decks.Write("deck.pptx", crafted.bytes));
  }
}

}  // namespace
