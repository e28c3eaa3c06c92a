// A slide's facts read in place from the slide part's beginning: the same
// answer as from the whole part, wherever the title shape falls among the
// pieces the part is read in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/in_place_deck.h"
#include "notes/deck_walk.h"
#include "notes/slide_facts.h"
#include "support/deck_parts.h"
#include "support/recording_ui.h"
#include "support/zip_builder.h"

namespace {

constexpr std::size_t kPiece = 16 * 1024;  // the first piece read of a large part

std::string TitleShape(const std::string& text) {
  return "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr><p:txBody><a:p><a:r>"
         "<a:t>" +
         text + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

// Shapes that are no title, `size` bytes or a little more.
std::string Filler(std::size_t size) {
  std::string filler;
  for (int n = 0; filler.size() < size; ++n)
    filler += "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(n) +
              "\" name=\"Picture\"/></p:nvPicPr><a:blip r:embed=\"rId" + std::to_string(n) +
              "\"/></p:pic>";
  return filler;
}

// A slide part with `before` ahead of its title shape, then `after`.
std::string SlidePart(const std::string& before, const std::string& title, const std::string& after,
                      const std::string& root = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<p:sld "
         "xmlns:p=\"urn:p\"" +
         root + "><p:cSld><p:spTree>" + before + title + after + "</p:spTree></p:cSld></p:sld>";
}

struct Read {
  std::optional<std::string> title;
  bool hidden = false;
  std::vector<std::string> reports;
};

// The facts the walk reads from a deck in memory holding `slide` as slide 1,
// by part number and in the show's order: each must give the same.
Read FactsInPlace(const ziptest::Item& slide) {
  const std::string deck =
      ziptest::MakeZip({{.name = "ppt/presentation.xml", .content = PresentationPart(1)},
                        {.name = "ppt/_rels/presentation.xml.rels",
                         .content = PresentationRelsPart({"slides/slide1.xml"})},
                        {.name = "ppt/slides/_rels/slide1.xml.rels", .content = SlideRelsPart(1)},
                        slide});
  std::vector<Read> reads;
  for (const bool showOrder : {false, true}) {
    RecordingUi ui;
    OpenedDeck opened = OpenDeckInMemory(deck, "deck.pptx", ui);
    EXPECT_TRUE(opened.ok());
    struct Sink : SlideSink {
      Status Slide(const SlideRecord& slide) override {
        title = slide.title;
        hidden = slide.hidden;
        return Status::Ok();
      }
      std::optional<std::string> title;
      bool hidden = false;
    } sink;
    WalkOptions options;
    options.needs.facts = true;
    options.needs.showOrder = showOrder;
    EXPECT_TRUE(WalkDeck(*opened.value, options, sink).ok());
    Read read{sink.title, sink.hidden, {}};
    for (const RecordingUi::Shown& shown : ui.shown) read.reports.push_back(shown.text);
    reads.push_back(read);
  }
  EXPECT_EQ(reads[0].title, reads[1].title);
  EXPECT_EQ(reads[0].hidden, reads[1].hidden);
  EXPECT_EQ(reads[0].reports.size(), reads[1].reports.size());
  return reads[0];
}

TEST(SlideFactsInPlaceTest, SameAnswerAsTheWholePartWhereverTheTitleFalls) {
  const std::string utf16 = [] {
    std::string wide = "\xFF\xFE";
    for (const char c : SlidePart(Filler(3 * kPiece), TitleShape("Wide"), "")) {
      wide += c;
      wide += '\0';
    }
    return wide;
  }();
  struct Case {
    std::string name;
    std::string part;
  };
  std::vector<Case> cases = {
      {"early, large part after it", SlidePart("", TitleShape("Agenda"), Filler(10 * kPiece))},
      {"late, pieces past the first",
       SlidePart(Filler(5 * kPiece), TitleShape("Late"), Filler(kPiece))},
      {"absent: the whole part", SlidePart(Filler(4 * kPiece), "", "")},
      {"empty title, then one with text",
       SlidePart(TitleShape(" ") + Filler(2 * kPiece), TitleShape("Second"), Filler(kPiece))},
      {"hidden, title at the end",
       SlidePart(Filler(3 * kPiece), TitleShape("Last"), "", " show=\"0\"")},
      {"small part, read whole", SlidePart("", TitleShape("Small"), Filler(100))},
      {"UTF-16", utf16},
  };
  // The title shape cut by the end of the first and the second piece at
  // every seventh byte of it.
  const std::size_t head = SlidePart("", "", "").find("</p:spTree>");
  const std::size_t shape = TitleShape("Split title").size();
  for (const std::size_t boundary : {kPiece, 2 * kPiece}) {
    for (std::size_t cut = 0; cut <= shape; cut += 7) {
      cases.push_back(
          {"cut " + std::to_string(cut) + " bytes into it at " + std::to_string(boundary),
           SlidePart(std::string(boundary - cut - head, ' '), TitleShape("Split title"),
                     Filler(2 * kPiece))});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlideFacts whole = ReadSlideFacts(c.part);
    const Read read = FactsInPlace({.name = "ppt/slides/slide1.xml", .content = c.part});
    EXPECT_EQ(read.title, whole.title);
    EXPECT_EQ(read.hidden, whole.hidden);
    EXPECT_TRUE(read.reports.empty());
  }
}

// The reading stops once the title shape has ended: damage after it goes
// unseen, as in a picture the notes never read; damage before it makes the
// part unreadable, reported, and its facts unknown, as before.
TEST(SlideFactsInPlaceTest, DamagePastTheTitleGoesUnseen) {
  const std::string part = SlidePart("", TitleShape("Kept"), Filler(20 * kPiece), " show=\"0\"");
  const std::string deflated = ziptest::Deflate(part);
  const auto cut = [&](std::size_t keep) {
    return ziptest::Item{
        .name = "ppt/slides/slide1.xml", .content = part, .data = deflated.substr(0, keep)};
  };
  const Read late = FactsInPlace(cut(deflated.size() * 3 / 4));
  EXPECT_EQ(late.title, "Kept");
  EXPECT_TRUE(late.hidden);
  EXPECT_TRUE(late.reports.empty());

  const Read early = FactsInPlace(cut(40));
  EXPECT_EQ(early.title, std::nullopt);
  EXPECT_FALSE(early.hidden);
  ASSERT_EQ(early.reports.size(), 1u);
  EXPECT_NE(early.reports[0].find("ppt/slides/slide1.xml"), std::string::npos) << early.reports[0];

  // Read whole, a damaged part without a title is reported as before.
  const std::string untitled = SlidePart(Filler(20 * kPiece), "", "");
  const Read whole = FactsInPlace({.name = "ppt/slides/slide1.xml",
                                   .content = untitled,
                                   .data = ziptest::Deflate(untitled).substr(0, 200)});
  EXPECT_EQ(whole.reports.size(), 1u);
}

TEST(SlideFactsInPlaceTest, KnownFromABeginningOnlyOnceTheTitleShapeEnded) {
  const std::string part = SlidePart("", TitleShape("T"), Filler(200));
  const std::size_t shapeEnd = part.find("</p:sp>") + std::string("</p:sp>").size();
  for (std::size_t size = 0; size <= part.size(); ++size)
    EXPECT_EQ(SlideFactsKnownFrom(std::string_view(part).substr(0, size)), size >= shapeEnd)
        << size;
  EXPECT_FALSE(SlideFactsKnownFrom(SlidePart("", TitleShape(" "), Filler(200))));
  EXPECT_FALSE(SlideFactsKnownFrom(SlidePart(Filler(200), "", "")));
}

}  // namespace
