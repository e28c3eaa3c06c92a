// A deck held in memory reads, refuses (with the same kind of failure) and
// reports as the same deck read in place from its file.
#include "archive/in_place_deck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/deck_parts.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

// What a source made of a deck: the reason it refused it and its kind, or
// the parts asked for (nullopt where absent), and everything it showed.
struct Seen {
  std::string reason;
  std::optional<Fault> fault;
  std::vector<std::optional<std::string>> parts;
  std::vector<std::string> shown;
};

template <class Open>
Seen Look(const Open& open, const std::vector<std::string>& asked) {
  Seen seen;
  RecordingUi ui;
  const OpenedDeck opened = open(ui);
  if (opened.ok()) {
    for (const std::string& name : asked) {
      const auto part = opened.value->Part(name).value;
      seen.parts.push_back(part ? std::optional(std::string(part->bytes())) : std::nullopt);
    }
  } else {
    seen.reason = opened.status.reason();
    seen.fault = opened.status.kind();
  }
  for (const RecordingUi::Shown& s : ui.shown) seen.shown.push_back(s.caption + ": " + s.text);
  return seen;
}

TEST(InMemoryDeckTest, ReadsRefusesAndReportsAsTheDeckInItsFile) {
  const std::string deck = ziptest::MakeZip(
      {{.name = "ppt/slides/_rels/slide1.xml.rels", .content = SlideRelsPart(1)},
       {.name = "ppt/notesSlides/notesSlide1.xml", .content = NotesPart({"n"})},
       {.name = "ppt/notesSlides/notesSlide2.xml", .content = NotesPart({"m"}), .crc = 5}});
  std::string outOfRange = deck;
  outOfRange[outOfRange.size() - 3] = '\x7F';  // the directory's offset, past the end
  std::vector<ziptest::Item> copies;
  for (int i = 0; i < 200; ++i) copies.push_back({.name = "ppt/a.xml", .content = "a", .crc = 1});
  const struct {
    const char* label;
    std::string bytes;
    std::optional<Fault> refused;  // nullopt: it opens
  } cases[] = {
      {"a deck with a damaged part", deck, std::nullopt},
      {"behind a stub", "MZ" + std::string(500, 's') + deck, std::nullopt},
      {"empty", "", Fault::kNotZip},
      {"text", "not an archive\n", Fault::kNotZip},
      {"truncated", deck.substr(0, deck.size() - 5), Fault::kNotZip},
      {"directory out of range", outOfRange, Fault::kDamaged},
      {"more problems than are listed", ziptest::MakeZip(copies), std::nullopt},
  };
  const std::vector<std::string> asked = {
      "ppt/slides/_rels/slide1.xml.rels", "ppt/notesSlides/notesSlide1.xml",
      "ppt/notesSlides/notesSlide2.xml", "ppt/notesSlides/notesSlide3.xml", "ppt/a.xml"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder decks;
    const std::string path = decks.Write("deck.pptx", c.bytes);
    const Seen inPlace =
        Look([&](UserInterface& ui) { return OpenDeckInPlace(UserPath(path), ui); }, asked);
    const Seen inMemory =
        Look([&](UserInterface& ui) { return OpenDeckInMemory(c.bytes, path, ui); }, asked);
    EXPECT_EQ(inPlace.fault, c.refused) << inPlace.reason;
    EXPECT_EQ(inPlace.reason.empty(), !c.refused) << inPlace.reason;
    EXPECT_EQ(inMemory.fault, inPlace.fault);
    EXPECT_EQ(inMemory.reason, inPlace.reason);
    EXPECT_EQ(inMemory.parts, inPlace.parts);
    EXPECT_EQ(inMemory.shown, inPlace.shown);
  }
}

// A host's cap on a part's size (the web build's) fails the deck at the
// first part beyond it, by the size the directory declares, and reads
// every part within it as without a cap.
TEST(InMemoryDeckTest, APartBeyondTheCapFailsAsTooLargeAndOthersRead) {
  const std::string notes = NotesPart({std::string(4000, 'n')});
  const std::string deck =
      ziptest::MakeZip({{.name = "ppt/slides/_rels/slide1.xml.rels", .content = SlideRelsPart(1)},
                        {.name = "ppt/notesSlides/notesSlide1.xml", .content = notes}});
  RecordingUi ui;
  const OpenedDeck capped = OpenDeckInMemory(deck, "deck.pptx", ui, notes.size() - 1);
  ASSERT_TRUE(capped.ok());
  EXPECT_TRUE(capped.value->Part("ppt/slides/_rels/slide1.xml.rels").ok());
  EXPECT_FALSE(capped.value->Part("ppt/notesSlides/notesSlide9.xml").value);  // absent, as ever
  const auto tooLarge = capped.value->Part("ppt/notesSlides/notesSlide1.xml");
  EXPECT_EQ(tooLarge.status.kind(), Fault::kTooLarge);
  EXPECT_NE(tooLarge.status.reason().find("ppt/notesSlides/notesSlide1.xml"), std::string::npos);
  const OpenedDeck exact = OpenDeckInMemory(deck, "deck.pptx", ui, notes.size());
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(exact.value->Part("ppt/notesSlides/notesSlide1.xml").value->bytes(), notes);
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
