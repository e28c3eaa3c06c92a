#include "core_calls.h"

#include <utility>

#include "common/byte_output.h"
#include "formats/text/text_notes.h"
#include "messages/message_lines.h"
#include "pipeline/deck_pipeline.h"
#include "pipeline/in_place_sources.h"
#include "platform/platform.h"
#include "platform/system_reasons.h"

namespace orvpy {
namespace {

// Every text goes to Python in UTF-8, whatever the host's locale, which the
// module never reads.
const platform::CodePage& Utf8() {
  static const platform::CodePage utf8 = platform::CodePage::Utf8();
  return utf8;
}

// The module's texts are English whatever the environment says: the
// environment is the host program's, and a library's exception texts must
// not change with it.
messages::Language English() { return messages::Language::English(); }

// The kinds' names, which Python code compares: they never change.
std::string ProblemKind(WalkProblem::Kind kind) {
  switch (kind) {
    case WalkProblem::Kind::kArchiveReport: return "archive_report";
    case WalkProblem::Kind::kListedSlideMissing: return "listed_slide_missing";
    case WalkProblem::Kind::kNotesPartMissing: return "notes_part_missing";
    case WalkProblem::Kind::kInvalidBytes: return "invalid_bytes";
    case WalkProblem::Kind::kEncodingNotHonoured: return "encoding_not_honoured";
    case WalkProblem::Kind::kNoSlideList: return "no_slide_list";
    case WalkProblem::Kind::kListedTwice: return "listed_twice";
    case WalkProblem::Kind::kUnlistedSlidePart: return "unlisted_slide_part";
  }
  return "archive_report";
}

// Gathers what the core tells about one deck: the archive reader's reports,
// one problem per line, and the walk's problems, each with its message as
// the command's line after "orvindalmquessa: DECK: ".
class CollectingUi : public UserInterface, public WalkReports {
 public:
  explicit CollectingUi(std::vector<Problem>& problems) : problems_(problems) {}
  void ShowMessage(const UiText& text) override {
    Add(WalkProblem::Kind::kArchiveReport, {}, {}, messages::MessageLine(text, Utf8(), English()));
  }
  bool Confirm(const UiText&) override { return false; }
  void ShowReport(const UiText& text, const UiText& caption) override {
    for (std::string& line : messages::ReportLines(text, caption, Utf8(), English()))
      Add(WalkProblem::Kind::kArchiveReport, {}, {}, std::move(line));
  }
  void ShowError(const UiText& text) override { ShowMessage(text); }
  void Report(const WalkProblem& problem) override {
    Add(problem.kind, problem.part.empty() ? std::nullopt : std::optional(problem.part),
        problem.slide == 0 ? std::nullopt : std::optional(problem.slide),
        messages::MessageLine(problem.message, Utf8(), English()));
  }

 private:
  void Add(WalkProblem::Kind kind, std::optional<std::string> part, std::optional<int> slide,
           std::string message) {
    problems_.push_back({ProblemKind(kind), std::move(part), slide, std::move(message)});
  }
  std::vector<Problem>& problems_;
};

// The records as the walk hands them over.
class RecordSink : public SlideSink {
 public:
  explicit RecordSink(std::vector<orvpy::Slide>& slides) : slides_(slides) {}
  Status Slide(const SlideRecord& record) override {
    slides_.push_back({record.number, record.slideId, record.title, record.section, record.hidden,
                       record.notes ? std::optional(record.notes->text) : std::nullopt});
    return Status::Ok();
  }

 private:
  std::vector<orvpy::Slide>& slides_;
};

Failure FailureOf(Fault fault) {
  switch (fault) {
    case Fault::kSystem: return Failure::kSystem;
    case Fault::kNotZip:
    case Fault::kEmpty:
    case Fault::kOtherCompound:
    case Fault::kNoSlides: return Failure::kNotADeck;
    case Fault::kEncrypted: return Failure::kEncrypted;
    case Fault::kLegacyPowerPoint: return Failure::kLegacy;
    case Fault::kDamaged: return Failure::kDamaged;
    case Fault::kNone:
    case Fault::kOther: break;
  }
  return Failure::kOther;
}

// The deck read into `sink` as the command reads it; false, with the
// failure in `result`, when it gave nothing. No character is ever
// replaced: UTF-8 has a place for every one.
bool Read(const DeckSource& deck, WalkOptions options, SlideSink& sink, DeckResult& result) {
  CollectingUi ui(result.problems);
  options.reports = &ui;  // what the walk reports (a missing notes part) is a problem too
  // A deck in memory goes by "<bytes>" in the reader's reports.
  const std::unique_ptr<::DeckSource> source =
      deck.bytes ? InMemorySource(*deck.bytes, "<bytes>", ui)
                 : InPlaceFileSource(UserPath(deck.path), ui, platform::SystemFileSystem());
  const DeckOutcome outcome = ReadDeck(*source, options, sink);
  if (outcome.end != DeckOutcome::End::kRead) {
    result.failure = FailureOf(outcome.status.kind());
    result.error = outcome.status.code();
    // A system error's text is the C library's, in English too.
    result.reason = result.failure == Failure::kSystem
                        ? platform::EnglishReason(result.error)
                        : messages::MessageLine(outcome.status.text(), Utf8(), English());
    return false;
  }
  return true;
}

}  // namespace

DeckResult ReadRecords(const DeckSource& deck, bool skipHidden) {
  DeckResult result;
  RecordSink sink(result.slides);
  if (!Read(deck, {{.facts = true, .dataNotes = true, .showOrder = true}, skipHidden}, sink,
            result))
    result.slides.clear();
  return result;
}

DeckResult ReadText(const DeckSource& deck) {
  DeckResult result;
  StringOutput text;
  TextNotes writer(Utf8(), text);
  if (Read(deck, {TextNotes::kNeeds, false}, writer, result)) result.text = text.Take();
  return result;
}

}  // namespace orvpy
