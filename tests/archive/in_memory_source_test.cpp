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

}  // namespace
