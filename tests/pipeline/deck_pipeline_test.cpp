// One deck through the pipeline, as every host runs it: from its file and
// from memory alike, "nothing read" judged and why, every failure with its
// kind, and the host's delivery between the walk and the source's close.
#include "pipeline/deck_pipeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pipeline/in_place_sources.h"
#include "pipeline/unpacked_source.h"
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
  std::optional<Fault> fault;
  std::string reason;
  bool operator==(const Read&) const = default;
};

Read ReadFrom(DeckSource& source) {
  Read read;
  Numbers sink;
  const DeckOutcome outcome = ReadDeck(source, {}, sink);
  if (outcome.end == DeckOutcome::End::kRead) {
    read.slides = sink.numbers;
  } else {
    read.fault = outcome.status.kind();
    read.reason = outcome.status.reason();
  }
  return read;
}

std::string CutCompoundFile() {
  // The signature and a header too short to hold a directory: another
  // compound file to the first bytes, no ZIP archive to the reader.
  return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0');
}

TEST(DeckPipeline, ReadsAndJudgesAlikeFromTheFileAndFromMemory) {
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
      {"no slide", ziptest::MakeZip({other}), {{}, Fault::kNoSlides, noSlide}},
      {"a presentation that lists none",
       ziptest::MakeZip({{.name = "ppt/presentation.xml", .content = "<p:sldIdLst/>"}}),
       {{}, std::nullopt, ""}},
      {"a presentation that lists one",
       ziptest::MakeZip({{.name = "ppt/presentation.xml", .content = "<p:sldId id=\"256\"/>"}}),
       {{}, Fault::kNoSlides, noSlide}},
      {"text", "no archive", {{}, Fault::kNotZip, "ZIP書庫ではないか、途中で切れています"}},
      {"empty", "", {{}, Fault::kEmpty, "空のファイルです"}},
      {"a compound file",
       CutCompoundFile(),
       {{}, Fault::kOtherCompound, "複合ドキュメント形式の別のファイルで、.pptxではありません"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = folder.Write("deck.pptx", c.bytes);
    RecordingUi ui;
    EXPECT_EQ(ReadFrom(*InPlaceFileSource(UserPath(path), ui, platform::SystemFileSystem())),
              c.read);
    EXPECT_EQ(ReadFrom(*InMemorySource(c.bytes, path, ui)), c.read);
  }
}

// A file the system refuses fails with the system's reason and errno.
TEST(DeckPipeline, AFileTheSystemRefusesFailsWithItsErrno) {
  TempFolder folder;
  RecordingUi ui;
  Numbers sink;
  const DeckOutcome outcome = ReadDeck(*InPlaceFileSource(UserPath(folder.path() + "missing.pptx"),
                                                          ui, platform::SystemFileSystem()),
                                       {}, sink);
  EXPECT_EQ(outcome.end, DeckOutcome::End::kFailed);
  EXPECT_EQ(outcome.status.kind(), Fault::kSystem);
  EXPECT_EQ(outcome.status.code(), ENOENT);
}

// An archiver library's failure keeps its reason and kind.
TEST(DeckPipeline, AnUnpackersFailureStandsAsItCame) {
  const std::unique_ptr<DeckSource> source = UnpackedSource(
      UserPath("deck.pptx"),
      [](const UserPath&) {
        return OpenedDeck::Error(
            Status::Failure(Fault::kOther, UiText::Narrow("the library said no")));
      },
      platform::SystemFileSystem());
  EXPECT_EQ(ReadFrom(*source), (Read{{}, Fault::kOther, "the library said no"}));
}

// Parts that count their closing.
class ClosingParts : public DeckParts {
 public:
  ClosingParts(bool withSlide, int& closed) : withSlide_(withSlide), closed_(closed) {}
  platform::FileContentResult Part(std::string_view name) override {
    if (!withSlide_ || name != "ppt/slides/_rels/slide1.xml.rels")
      return platform::FileContentResult::Of(nullptr);
    return platform::FileContentResult::Of(
        std::make_unique<platform::ReadFileContent>(SlideRelsPart(0)));
  }
  void Close() override { ++closed_; }

 private:
  bool withSlide_;
  int& closed_;
};

// The host's delivery sees the walked deck, read or nothing read; the
// source closes after it, and stays open when it fails.
TEST(DeckPipeline, DeliveryComesBetweenTheWalkAndTheClose) {
  const struct {
    const char* label;
    bool withSlide;
    bool deliveryFails;
    DeckOutcome::End end;
    int closed;
  } cases[] = {
      {"read", true, false, DeckOutcome::End::kRead, 1},
      {"nothing read", false, false, DeckOutcome::End::kNothingRead, 1},
      {"delivery fails", true, true, DeckOutcome::End::kFailed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int closed = 0;
    std::vector<DeckOutcome::End> delivered;
    const std::unique_ptr<DeckSource> source = UnpackedSource(
        UserPath("/nowhere/deck.pptx"),
        [&](const UserPath&) {
          return OpenedDeck::Of(std::make_unique<ClosingParts>(c.withSlide, closed));
        },
        platform::SystemFileSystem());
    Numbers sink;
    const DeckOutcome outcome = ReadDeck(*source, {}, sink, [&](const DeckOutcome& walked) {
      delivered.push_back(walked.end);
      EXPECT_EQ(walked.anySlide, c.withSlide);
      EXPECT_EQ(closed, 0);
      return c.deliveryFails ? Status::Error(ENOSPC) : Status::Ok();
    });
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(closed, c.closed);
    if (c.deliveryFails) {
      EXPECT_EQ(outcome.status.code(), ENOSPC);
    }
  }
}

}  // namespace
