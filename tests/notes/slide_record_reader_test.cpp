/*
 * Tests the gathering of slide records from a deck held in memory, where each request for a part
 * is counted. Three ways in are covered: a reader asked slide by slide, the walk over a whole
 * deck, and the following of one notes link from relationship text. The same parts object serves
 * the reader and the assertions, so a test can check both what was read and how often it was asked
 * for. Throughout, an empty optional for the notes stands apart from empty notes: the first comes
 * from a link whose part is absent, the second from having no link.
 */
#include "notes/slide_record_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/deck_parts.h"

namespace {

// A deck's parts in memory, counting what is asked for.
class MemoryDeckParts : public DeckParts {
 public:
  explicit MemoryDeckParts(std::map<std::string, std::string> parts) : parts_(std::move(parts)) {}
  std::unique_ptr<platform::FileContent> Part(std::string_view name) override {
    // Counted before the lookup, so a request for an absent part counts too; a count of 0
    // therefore means the part was never asked for, not merely that it was not found.
    ++asked_[std::string(name)];
    const auto found = parts_.find(std::string(name));
    if (found == parts_.end()) return nullptr;
    return std::make_unique<platform::ReadFileContent>(found->second);
  }
  int asked(const std::string& name) const {
    // Looked up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    const auto found = asked_.find(name);
    return found == asked_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, std::string> parts_;
  std::map<std::string, int> asked_;
};

// The title goes into the XML as given, so a caller must escape markup characters itself. A
// visible slide carries no show attribute at all rather than show="1".
std::string SlidePart(const std::string& title, bool hidden) {
  return std::string(kXmlDeclaration) + "\r\n<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"" +
         (hidden ? " show=\"0\"" : "") +
         "><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr>"
         "<p:txBody><a:p><a:r><a:t>" +
         title + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// Only slide id 257 is in a section. It resolves through rId3 to slides/slide2.xml, so slide 2
// gets the section "Only" and slide 1 gets none.
const char kPresentation[] =
    "<p:presentation xmlns:p=\"urn:p\" xmlns:r=\"urn:r\"><p:sldIdLst>"
    "<p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/></p:sldIdLst>"
    "<p:extLst><p:ext><p14:sectionLst><p14:section name=\"Only\"><p14:sldIdLst>"
    "<p14:sldId id=\"257\"/></p14:sldIdLst></p14:section></p14:sectionLst></p:ext></p:extLst>"
    "</p:presentation>";
const char kPresentationRels[] =
    "<Relationships><Relationship Id=\"rId2\" Target=\"slides/slide1.xml\"/>"
    "<Relationship Id=\"rId3\" Target=\"slides/slide2.xml\"/></Relationships>";

// Slide 1: title, notes; 2: hidden, in a section, its notes part missing;
// 3: no notes link, no slide part; 4: no relationship part at all.
MemoryDeckParts Deck() {
  // Slide 1 links to notes part 7, a number unlike its own, so its notes are found only by
  // following the link and not by reusing the slide number.
  return MemoryDeckParts({
      {"ppt/presentation.xml", kPresentation},
      {"ppt/_rels/presentation.xml.rels", kPresentationRels},
      {"ppt/slides/slide1.xml", SlidePart("First", false)},
      {"ppt/slides/_rels/slide1.xml.rels", SlideRelsPart(7)},
      {"ppt/notesSlides/notesSlide7.xml", NotesPart({"a &amp; b", "c"})},
      {"ppt/slides/slide2.xml", SlidePart("Second", true)},
      {"ppt/slides/_rels/slide2.xml.rels", SlideRelsPart(2)},
      {"ppt/slides/_rels/slide3.xml.rels", SlideRelsPart(0)},
      {"ppt/slides/slide4.xml", SlidePart("", false)},
  });
}

TEST(SlideRecordReaderTest, GathersEachSlidesFacts) {
  MemoryDeckParts parts = Deck();
  const SlideRecordReader reader(parts);

  const SlideRecord first = reader.Read(1);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.title, "First");
  EXPECT_EQ(first.section, std::nullopt);
  EXPECT_FALSE(first.hidden);
  // Asserted rather than expected, since the next check dereferences the optional.
  ASSERT_TRUE(first.notes);
  // The reference is decoded and the two paragraphs are joined by a line feed.
  EXPECT_EQ(first.notes->text, "a & b\nc");

  const SlideRecord second = reader.Read(2);
  EXPECT_EQ(second.title, "Second");
  EXPECT_EQ(second.section, "Only");
  EXPECT_TRUE(second.hidden);
  EXPECT_EQ(second.notes, std::nullopt);

  const SlideRecord third = reader.Read(3);
  EXPECT_EQ(third.title, std::nullopt);
  EXPECT_EQ(third.notes, DataNotes{});

  const SlideRecord fourth = reader.Read(4);
  EXPECT_EQ(fourth.number, 4);
  EXPECT_EQ(fourth.notes, DataNotes{});

  // The facts alone read no notes.
  const int notesAsked = parts.asked("ppt/notesSlides/notesSlide7.xml");
  // Slide 1 does have notes, as read above, so the empty optional here means they were not looked
  // for.
  EXPECT_EQ(reader.ReadFacts(1).notes, std::nullopt);
  EXPECT_EQ(parts.asked("ppt/notesSlides/notesSlide7.xml"), notesAsked);

  // The presentation's parts are read once for the deck.
  EXPECT_EQ(parts.asked("ppt/presentation.xml"), 1);
  EXPECT_EQ(parts.asked("ppt/_rels/presentation.xml.rels"), 1);
}

TEST(SlideRecordReaderTest, DeckWithoutPresentationPart) {
  MemoryDeckParts parts({{"ppt/slides/slide1.xml", SlidePart("T", false)}});
  const SlideRecord record = SlideRecordReader(parts).Read(1);
  EXPECT_EQ(record.title, "T");
  EXPECT_EQ(record.section, std::nullopt);
  // Without the presentation part there is nothing to resolve, so its relationship part is not
  // even requested.
  EXPECT_EQ(parts.asked("ppt/_rels/presentation.xml.rels"), 0);
}

TEST(ReadSlideRecordsTest, EverySlideUpToTheFirstMissingRelationshipPart) {
  MemoryDeckParts parts = Deck();
  const std::vector<SlideRecord> records = ReadSlideRecords(parts);
  // Slide 3 counts although its slide part is absent, because its relationship part exists; slide
  // 4 has a slide part but no relationship part, and ends the walk.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].title, "First");
  EXPECT_EQ(records[0].notes->text, "a & b\nc");
  EXPECT_EQ(records[1].notes, std::nullopt);
  EXPECT_EQ(records[2].number, 3);
  EXPECT_EQ(records[2].notes, DataNotes{});
  // One request has to serve both the decision to go on and the search for the notes link.
  EXPECT_EQ(parts.asked("ppt/slides/_rels/slide2.xml.rels"), 1);
}

TEST(ReadLinkedNotesTest, FollowsTheLinkAsTheNotesFileDoes) {
  MemoryDeckParts parts({{"ppt/notesSlides/notesSlide12.xml", NotesPart({"n"})}});
  EXPECT_EQ(ReadLinkedNotes(parts, SlideRelsPart(12))->text, "n");
  EXPECT_EQ(ReadLinkedNotes(parts, SlideRelsPart(13)), std::nullopt);
  EXPECT_EQ(ReadLinkedNotes(parts, SlideRelsPart(0)), DataNotes{});
  // A link whose number is no number names no part that is there.
  EXPECT_EQ(ReadLinkedNotes(parts, "x\nTarget=\"../notesSlides/notesSlideX.xml\""), std::nullopt);
}

}  // namespace
