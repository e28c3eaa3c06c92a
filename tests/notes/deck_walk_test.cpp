#include "notes/deck_walk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "support/deck_parts.h"

namespace {

// A deck's parts in memory, counting what is asked for.
class MemoryDeckParts : public DeckParts {
 public:
  explicit MemoryDeckParts(std::map<std::string, std::string> parts) : parts_(std::move(parts)) {}
  platform::FileContentResult Part(std::string_view name) override {
    ++asked_[std::string(name)];
    if (name == unreadable_)
      return platform::FileContentResult::Error(
          Status::SystemError(EIO, UiText::Own("ファイルへのアクセスが拒否されました")));
    const auto found = parts_.find(std::string(name));
    if (found == parts_.end()) return platform::FileContentResult::Of(nullptr);
    return platform::FileContentResult::Of(
        std::make_unique<platform::ReadFileContent>(found->second));
  }
  void Set(const std::string& name, std::string bytes) { parts_[name] = std::move(bytes); }
  // The part `name` is there but cannot be read.
  void MakeUnreadable(std::string name) { unreadable_ = std::move(name); }
  int asked(const std::string& name) const {
    const auto found = asked_.find(name);
    return found == asked_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, std::string> parts_;
  std::map<std::string, int> asked_;
  std::string unreadable_;
};

std::string SlidePart(const std::string& title, bool hidden) {
  return std::string(kXmlDeclaration) + "\r\n<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"" +
         (hidden ? " show=\"0\"" : "") +
         "><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr>"
         "<p:txBody><a:p><a:r><a:t>" +
         title + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

const char kPresentation[] =
    "<p:presentation xmlns:p=\"urn:p\" xmlns:r=\"urn:r\"><p:sldIdLst>"
    "<p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/></p:sldIdLst>"
    "<p:extLst><p:ext><p14:sectionLst><p14:section name=\"Only\"><p14:sldIdLst>"
    "<p14:sldId id=\"257\"/></p14:sldIdLst></p14:section></p14:sectionLst></p:ext></p:extLst>"
    "</p:presentation>";
const std::string kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kSlideType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
const std::string kPresentationRels =
    "<Relationships><Relationship Id=\"rId2\" Type=\"" + kSlideType +
    "\" Target=\"slides/slide1.xml\"/><Relationship Id=\"rId3\" Type=\"" + kSlideType +
    "\" Target=\"slides/slide2.xml\"/></Relationships>";

// Slide 1: title, notes; 2: hidden, in a section, its notes part missing;
// 3: no notes link, no slide part; 4: no relationship part at all, so the
// walk ends before it.
MemoryDeckParts Deck() {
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

// What a sink is handed, with whether each slide came with its notes part.
class Recorded : public SlideSink {
 public:
  Status Slide(const SlideRecord& slide) override {
    slides.push_back(slide);
    withPart.push_back(slide.notesPart != nullptr);
    slides.back().notesPart = nullptr;
    if (slide.number == refuseSlide)
      return Status::Failure(Fault::kOther, UiText::Own("カウント文字列不正エラー"));
    return Status::Ok();
  }
  std::vector<SlideRecord> slides;
  std::vector<bool> withPart;
  int refuseSlide = 0;  // the slide whose taking fails
};

Recorded Walk(DeckParts& parts, const WalkOptions& options) {
  Recorded recorded;
  const Result<WalkEnd> end = WalkDeck(parts, options, recorded);
  EXPECT_TRUE(end.ok());
  EXPECT_TRUE(end.value.anySlide);
  return recorded;
}

TEST(WalkDeckTest, GivesEachSlidesFactsAndNotesUpToTheFirstMissingRelationshipPart) {
  MemoryDeckParts parts = Deck();
  const Recorded walked = Walk(parts, {{.facts = true, .dataNotes = true, .text = true}});
  const std::vector<SlideRecord>& slides = walked.slides;
  ASSERT_EQ(slides.size(), 3u);

  EXPECT_EQ(slides[0].number, 1);
  EXPECT_EQ(slides[0].title, "First");
  EXPECT_EQ(slides[0].section, std::nullopt);
  EXPECT_FALSE(slides[0].hidden);
  ASSERT_TRUE(slides[0].notes);
  EXPECT_EQ(slides[0].notes->text, "a & b\nc");
  EXPECT_FALSE(slides[0].notesMissing);

  EXPECT_EQ(slides[1].title, "Second");
  EXPECT_EQ(slides[1].section, "Only");
  EXPECT_TRUE(slides[1].hidden);
  EXPECT_EQ(slides[1].notes, std::nullopt);
  EXPECT_TRUE(slides[1].notesMissing);

  EXPECT_EQ(slides[2].number, 3);
  EXPECT_EQ(slides[2].title, std::nullopt);
  EXPECT_EQ(slides[2].notes, DataNotes{});
  EXPECT_FALSE(slides[2].notesMissing);

  // Only a slide whose linked notes part is there comes with it.
  EXPECT_EQ(walked.withPart, (std::vector<bool>{true, false, false}));
  // Every part once: the notes file's text and the data share each read.
  for (const char* part :
       {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels", "ppt/slides/slide1.xml",
        "ppt/slides/_rels/slide1.xml.rels", "ppt/notesSlides/notesSlide7.xml",
        "ppt/notesSlides/notesSlide2.xml", "ppt/slides/_rels/slide4.xml.rels"})
    EXPECT_EQ(parts.asked(part), 1) << part;
}

// The notes file's text needs neither facts nor data: the walk reads no
// slide or presentation part for it.
TEST(WalkDeckTest, ReadsFactsOnlyWhenTheSinkOrTheSkippingNeedsThem) {
  MemoryDeckParts parts = Deck();
  const std::vector<SlideRecord> slides = Walk(parts, {{.text = true}}).slides;
  ASSERT_EQ(slides.size(), 3u);
  EXPECT_EQ(slides[0].title, std::nullopt);
  EXPECT_EQ(slides[0].notes, std::nullopt);
  EXPECT_TRUE(slides[1].notesMissing);
  EXPECT_EQ(parts.asked("ppt/presentation.xml"), 0);
  EXPECT_EQ(parts.asked("ppt/slides/slide1.xml"), 0);
}

// Hidden slides left out keep the others' numbers; hiding is known from the
// slide part even when the sink itself wants no facts.
TEST(WalkDeckTest, SkippedHiddenSlidesKeepTheOthersNumbers) {
  MemoryDeckParts parts = Deck();
  const std::vector<SlideRecord> slides = Walk(parts, {{}, true}).slides;
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_EQ(slides[0].number, 1);
  EXPECT_EQ(slides[1].number, 3);
  EXPECT_EQ(parts.asked("ppt/notesSlides/notesSlide2.xml"), 0);
}

TEST(WalkDeckTest, DeckWithoutPresentationPart) {
  MemoryDeckParts parts({{"ppt/slides/slide1.xml", SlidePart("T", false)},
                         {"ppt/slides/_rels/slide1.xml.rels", SlideRelsPart(0)}});
  const std::vector<SlideRecord> slides = Walk(parts, {{.facts = true}}).slides;
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_EQ(slides[0].title, "T");
  EXPECT_EQ(slides[0].section, std::nullopt);
  EXPECT_EQ(parts.asked("ppt/_rels/presentation.xml.rels"), 0);
}

// The presentation's relationships only name the sections' slides: a deck
// without sections is spared reading them.
TEST(WalkDeckTest, NoSectionsNoPresentationRelationships) {
  MemoryDeckParts parts({{"ppt/presentation.xml", "<p:presentation><p:sldIdLst/></p:presentation>"},
                         {"ppt/_rels/presentation.xml.rels", kPresentationRels},
                         {"ppt/slides/_rels/slide1.xml.rels", SlideRelsPart(0)}});
  const std::vector<SlideRecord> slides = Walk(parts, {{.facts = true}}).slides;
  EXPECT_EQ(slides[0].section, std::nullopt);
  EXPECT_EQ(parts.asked("ppt/_rels/presentation.xml.rels"), 0);
}

// For the notes file's text, a link whose number is no number names no
// part that is there.
TEST(WalkDeckTest, ALinkWithoutANumberIsAMissingNotesPart) {
  MemoryDeckParts parts(std::map<std::string, std::string>{
      {"ppt/slides/_rels/slide1.xml.rels", "x\nTarget=\"../notesSlides/notesSlideX.xml\""}});
  const std::vector<SlideRecord> slides = Walk(parts, {{.text = true}}).slides;
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_TRUE(slides[0].notesMissing);
}

// Records what the walk reports: each problem's message, and the problems.
class ReportsUi : public WalkReports {
 public:
  void Report(const WalkProblem& problem) override {
    shown.push_back(problem.message.JoinedBytes());
    problems.push_back(problem);
  }
  std::vector<std::string> shown;
  std::vector<WalkProblem> problems;
};

std::string RelsTo(const std::string& target) {
  return "<Relationships><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
         "officeDocument/2006/relationships/notesSlide\" Target=\"" +
         target + "\"/></Relationships>";
}

// The notes as data follow the relationship wherever it points, read the
// part as XML, and report a part that is not there or bytes that are no
// characters, naming the part; the notes file's text keeps its own search.
TEST(WalkDeckTest, DataNotesFollowTheLinkAndReportWhatCannotBeRead) {
  const std::string utf16 = [] {
    const std::string text =
        "<p:notes><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\"/></p:nvPr>"
        "</p:nvSpPr><p:txBody><a:p><a:r><a:t>wide</a:t></a:r></a:p>"
        "</p:txBody></p:sp></p:notes>";
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += std::string{c, '\0'};
    return bytes;
  }();
  MemoryDeckParts parts({
      // Renamed, in another folder.
      {"ppt/slides/_rels/slide1.xml.rels", RelsTo("/ppt/other/n%20one.xml")},
      {"ppt/other/n one.xml", NotesPart({"renamed"}, "")},
      // Stored under the escaped name.
      {"ppt/slides/_rels/slide2.xml.rels", RelsTo("../notesSlides/a%20b.xml")},
      {"ppt/notesSlides/a%20b.xml", NotesPart({"escaped"})},
      {"ppt/slides/_rels/slide3.xml.rels", RelsTo("../notesSlides/gone.xml")},
      {"ppt/slides/_rels/slide4.xml.rels", RelsTo("../notesSlides/bad.xml")},
      {"ppt/notesSlides/bad.xml", NotesPart({"a\xFF"
                                             "b"})},
      {"ppt/slides/_rels/slide5.xml.rels", RelsTo("../notesSlides/wide.xml")},
      {"ppt/notesSlides/wide.xml", utf16},
  });
  ReportsUi ui;
  WalkOptions options{{.dataNotes = true}};
  options.reports = &ui;
  const std::vector<SlideRecord> slides = Walk(parts, options).slides;
  ASSERT_EQ(slides.size(), 5u);
  EXPECT_EQ(slides[0].notes->text, "renamed");
  EXPECT_EQ(slides[1].notes->text, "escaped");
  EXPECT_TRUE(slides[2].notesMissing);
  EXPECT_EQ(slides[2].notes, std::nullopt);
  EXPECT_EQ(slides[3].notes->text,
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(slides[4].notes->text, "wide");
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "リンクされたノートのパートがないか、読み取れません: "
                          "ppt/notesSlides/gone.xml",
                          "ノートのパートに、その符号化で文字にならないバイトがあり、U+"
                          "FFFDに置き換えました: ppt/notesSlides/bad.xml",
                      }));
  // The notes file's text neither reads nor reports what only data need.
  ReportsUi textUi;
  WalkOptions text{{.text = true}};
  text.reports = &textUi;
  Walk(parts, text);
  EXPECT_TRUE(textUi.shown.empty());
}

// A part missing for both the text and the data is reported once.
TEST(WalkDeckTest, APartMissingForTextAndDataIsReportedOnce) {
  MemoryDeckParts parts({{"ppt/slides/_rels/slide1.xml.rels", SlideRelsPart(4)}});
  ReportsUi ui;
  WalkOptions options{{.dataNotes = true, .text = true}};
  options.reports = &ui;
  const std::vector<SlideRecord> slides = Walk(parts, options).slides;
  EXPECT_TRUE(slides[0].notesMissing);
  EXPECT_EQ(ui.shown,
            (std::vector<std::string>{"リンクされたノートのパートがないか、読み取れません: "
                                      "ppt/notesSlides/notesSlide4.xml"}));
}

// A deck without slides is nothing read, unless its presentation rightly
// lists none.
TEST(WalkDeckTest, ListsNoSlidesOnlyForAPresentationWithAnEmptySlideList) {
  const struct {
    const char* name;
    std::map<std::string, std::string> parts;
    bool listsNoSlides;
  } cases[] = {
      {"no presentation part", {{"[Content_Types].xml", "x"}}, false},
      {"empty slide list",
       {{"ppt/presentation.xml", "<p:presentation><p:sldIdLst/><p:notesSz/></p:presentation>"}},
       true},
      {"a slide listed that is gone",
       {{"ppt/presentation.xml", "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"}},
       false},
      {"unprefixed", {{"ppt/presentation.xml", "<sldIdLst><sldId id=\"256\"/></sldIdLst>"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDeckParts parts(c.parts);
    Recorded recorded;
    EXPECT_FALSE(WalkDeck(parts, {}, recorded).value.anySlide);
    EXPECT_EQ(ListsNoSlides(parts), c.listsNoSlides);
  }
}

// The walk ends at the first failure, of a part that is there but cannot be
// read or of the sink, and passes it on as it came; no later slide is
// handed over.
TEST(WalkDeckTest, StopsAtTheFirstFailureAndPassesItOn) {
  const struct {
    const char* name;
    std::string unreadable;
    int refuseSlide;
    WalkOptions options;
    std::size_t handed;  // slides the sink was handed
    const char* reason;
  } cases[] = {
      {"a relationship part",
       "ppt/slides/_rels/slide2.xml.rels",
       0,
       {{.text = true}},
       1,
       "ファイルへのアクセスが拒否されました"},
      {"a notes part for the text",
       "ppt/notesSlides/notesSlide7.xml",
       0,
       {{.text = true}},
       0,
       "ファイルへのアクセスが拒否されました"},
      {"a notes part as data",
       "ppt/notesSlides/notesSlide7.xml",
       0,
       {{.dataNotes = true}},
       0,
       "ファイルへのアクセスが拒否されました"},
      {"a slide part for its facts",
       "ppt/slides/slide2.xml",
       0,
       {{.facts = true}},
       1,
       "ファイルへのアクセスが拒否されました"},
      {"the presentation for its sections",
       "ppt/presentation.xml",
       0,
       {{.facts = true}},
       0,
       "ファイルへのアクセスが拒否されました"},
      {"the sink", "", 2, {{.text = true}}, 2, "カウント文字列不正エラー"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDeckParts parts = Deck();
    parts.MakeUnreadable(c.unreadable);
    Recorded recorded;
    recorded.refuseSlide = c.refuseSlide;
    const Result<WalkEnd> end = WalkDeck(parts, c.options, recorded);
    EXPECT_FALSE(end.ok());
    EXPECT_EQ(end.status.reason(), c.reason);
    EXPECT_EQ(recorded.slides.size(), c.handed);
  }
}

// A presentation part that cannot be read lists nothing rightly.
TEST(WalkDeckTest, AnUnreadablePresentationListsNoSlidesWrongly) {
  MemoryDeckParts parts(std::map<std::string, std::string>{
      {"ppt/presentation.xml", "<p:presentation><p:sldIdLst/></p:presentation>"}});
  parts.MakeUnreadable("ppt/presentation.xml");
  EXPECT_FALSE(ListsNoSlides(parts));
}

std::string Utf16Le(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// In the show's order: the listed slides with their ids and sections from a
// presentation part in UTF-16, a hidden one skipped keeping the others'
// positions, a listed part that is gone kept in its place without notes and
// reported as a problem of its kind, naming part and slide; the
// presentation's parts read once, nothing unlisted read at all.
TEST(WalkDeckTest, ShowOrderGivesTheListedSlidesWithTheirIdsAndProblems) {
  MemoryDeckParts parts = Deck();
  parts.Set("ppt/presentation.xml",
            Utf16Le("<p:presentation xmlns:p=\"urn:p\" xmlns:r=\"" + kRelationshipsNamespace +
                    "\"><p:sldIdLst><p:sldId id=\"300\" r:id=\"rId3\"/><p:sldId id=\"301\" "
                    "r:id=\"rId2\"/><p:sldId id=\"x\" r:id=\"rId4\"/></p:sldIdLst><p:extLst>"
                    "<p14:sectionLst><p14:section name=\"S\"><p14:sldIdLst><p14:sldId id=\"301\"/>"
                    "</p14:sldIdLst></p14:section></p14:sectionLst></p:extLst></p:presentation>"));
  parts.Set("ppt/_rels/presentation.xml.rels",
            kPresentationRels.substr(0, kPresentationRels.rfind('<')) +
                "<Relationship Id=\"rId4\" Type=\"" + kSlideType +
                "\" Target=\"slides/slide9.xml\"/></Relationships>");
  ReportsUi ui;
  WalkOptions options{{.facts = true, .dataNotes = true, .showOrder = true}, true, &ui};
  const std::vector<SlideRecord> slides = Walk(parts, options).slides;
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_EQ(slides[0].number, 2);
  EXPECT_EQ(slides[0].slideId, 301);
  EXPECT_EQ(slides[0].title, "First");
  EXPECT_EQ(slides[0].section, "S");
  EXPECT_EQ(slides[0].notes->text, "a & b\nc");
  EXPECT_EQ(slides[1].number, 3);
  EXPECT_EQ(slides[1].slideId, std::nullopt);  // "x" is no id
  EXPECT_TRUE(slides[1].slideMissing);
  EXPECT_EQ(slides[1].notes, std::nullopt);
  ASSERT_EQ(ui.problems.size(), 1u);
  EXPECT_EQ(ui.problems[0].kind, WalkProblem::Kind::kListedSlideMissing);
  EXPECT_EQ(ui.problems[0].part, "ppt/slides/slide9.xml");
  EXPECT_EQ(ui.problems[0].slide, 3);
  for (const char* part : {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"})
    EXPECT_EQ(parts.asked(part), 1) << part;
  EXPECT_EQ(parts.asked("ppt/slides/_rels/slide3.xml.rels"), 0);
}

// Notices (a slide listed twice, a part the list does not name) reach only
// a walk that wants them, and are no problems; a deck without a list is
// walked by part number, which is said once it has slides.
TEST(WalkDeckTest, ShowOrderNoticesAndTheWalkByPartNumber) {
  const auto kinds = [](const ReportsUi& ui) {
    std::vector<WalkProblem::Kind> kinds;
    for (const WalkProblem& problem : ui.problems) kinds.push_back(problem.kind);
    return kinds;
  };
  for (const bool notices : {false, true}) {
    MemoryDeckParts parts = Deck();
    parts.Set("ppt/presentation.xml",
              "<p:presentation xmlns:r=\"" + kRelationshipsNamespace +
                  "\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" "
                  "r:id=\"rId2\"/></p:sldIdLst></p:presentation>");
    ReportsUi ui;
    WalkOptions options{{.dataNotes = true, .showOrder = true}, false, &ui, notices};
    EXPECT_EQ(Walk(parts, options).slides.size(), 1u);
    using Kind = WalkProblem::Kind;
    // Slides 2 and 3 are parts the list does not name.
    const std::vector<Kind> expected = {Kind::kListedTwice, Kind::kUnlistedSlidePart,
                                        Kind::kUnlistedSlidePart};
    EXPECT_EQ(kinds(ui), notices ? expected : std::vector<Kind>{});
    for (const WalkProblem& problem : ui.problems) EXPECT_TRUE(problem.notice());
  }
  MemoryDeckParts parts = Deck();
  parts.Set("ppt/presentation.xml", "<p:presentation/>");
  ReportsUi ui;
  const std::vector<SlideRecord> slides =
      Walk(parts, {{.dataNotes = true, .showOrder = true}, false, &ui}).slides;
  ASSERT_EQ(slides.size(), 3u);
  EXPECT_EQ(slides[2].number, 3);
  EXPECT_EQ(slides[2].slideId, std::nullopt);
  EXPECT_EQ(kinds(ui), (std::vector<WalkProblem::Kind>{WalkProblem::Kind::kNoSlideList,
                                                       WalkProblem::Kind::kNotesPartMissing}));
  EXPECT_FALSE(ui.problems[0].notice());
}

}  // namespace
