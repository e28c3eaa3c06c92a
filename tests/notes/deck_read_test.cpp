// One deck read as the command and the Python package read it: from its
// file and from memory alike, "nothing read" judged, and every failure
// raised with its kind.
#include "notes/deck_read.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/deck_parts.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

class Numbers : public SlideSink {
 public:
  Status Slide(const SlideRecord& slide) override {
    numbers.push_back(slide.number);
    return Status::Ok();
  }
  std::vector<int> numbers;
};

// The slides read, or the failure's kind and reason.
struct Read {
  std::vector<int> slides;
  std::optional<DeckFault> fault;
  std::string reason;
  bool operator==(const Read&) const = default;
};

Read ReadFrom(const DeckSource& source) {
  Read read;
  Numbers sink;
  RecordingUi ui;
  try {
    ReadDeck(source, {}, sink, ui, platform::SystemFileSystem());
    read.slides = sink.numbers;
  } catch (const DeckError& error) {
    read.fault = error.fault();
    read.reason = error.what();
  }
  return read;
}

std::string CutCompoundFile() {
  // The signature and a header too short to hold a directory: another
  // compound file to the first bytes, no ZIP archive to the reader.
  return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0');
}

TEST(ReadDeck, ReadsAndJudgesAlikeFromTheFileAndFromMemory) {
  const ziptest::Item slide{.name = "ppt/slides/_rels/slide1.xml.rels",
                            .content = SlideRelsPart(0)};
  const ziptest::Item other{.name = "ppt/other.xml", .content = "<x/>"};
  const std::string noSlide = "スライドを読み取れなかったので、何も書き出していません";
  const struct {
    const char* label;
    std::string bytes;
    Read read;
  } cases[] = {
      {"a slide", ziptest::MakeZip({slide}), {{1}, std::nullopt, ""}},
      {"no slide", ziptest::MakeZip({other}), {{}, DeckFault::kNoSlides, noSlide}},
      {"a presentation that lists none",
       ziptest::MakeZip({{.name = "ppt/presentation.xml", .content = "<p:sldIdLst/>"}}),
       {{}, std::nullopt, ""}},
      {"a presentation that lists one",
       ziptest::MakeZip({{.name = "ppt/presentation.xml", .content = "<p:sldId id=\"256\"/>"}}),
       {{}, DeckFault::kNoSlides, noSlide}},
      {"text", "no archive", {{}, DeckFault::kNotZip, "ZIP書庫ではないか、途中で切れています"}},
      {"a compound file",
       CutCompoundFile(),
       {{},
        DeckFault::kOtherCompound,
        "複合ドキュメント形式の別のファイルで、.pptxではありません"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const UserPath path(folder.Write("deck.pptx", c.bytes));
    EXPECT_EQ(ReadFrom({path, std::nullopt, {}}), c.read);
    EXPECT_EQ(ReadFrom({path, c.bytes, {}}), c.read);
  }
}

// An archiver library's failure keeps its reason, of no kind of ours.
TEST(ReadDeck, AnUnpackersPlainFailureIsOfTheOtherKind) {
  const DeckSource source{UserPath("deck.pptx"), std::nullopt,
                          [](const UserPath&) -> std::unique_ptr<DeckParts> {
                            throw AppError(UiText::Narrow("the library said no"));
                          }};
  EXPECT_EQ(ReadFrom(source), (Read{{}, DeckFault::kOther, "the library said no"}));
}

}  // namespace
