#include "embedding/deck_reading.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/user_interface.h"
#include "messages/message_lines.h"
#include "pipeline/deck_pipeline.h"
#include "pipeline/in_place_sources.h"
#include "pipeline/replaced_characters.h"
#include "platform/platform.h"
#include "platform/system_reasons.h"

namespace embedding {
namespace {

// Every text goes to the binding in UTF-8, whatever the host's locale,
// which is never read.
const platform::CodePage& Utf8() {
  static const platform::CodePage utf8 = platform::CodePage::Utf8();
  return utf8;
}

// The binding's language, never the environment's: the environment is the
// host program's, and a library's texts must not change with it.
messages::Language TextsIn(Language language) {
  return language == Language::kJapanese ? messages::Language::Japanese()
                                         : messages::Language::English();
}

// The kinds' names, which the bindings' callers compare: they never change.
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
  CollectingUi(std::vector<Problem>& problems, Language language)
      : problems_(problems), language_(TextsIn(language)) {}
  void ShowMessage(const UiText& text) override {
    Add("archive_report", {}, {}, messages::MessageLine(text, Utf8(), language_));
  }
  bool Confirm(const UiText&) override { return false; }
  void ShowReport(const UiText& text, const UiText& caption) override {
    for (std::string& line : messages::ReportLines(text, caption, Utf8(), language_))
      Add("archive_report", {}, {}, std::move(line));
  }
  void ShowError(const UiText& text) override { ShowMessage(text); }
  void Report(const WalkProblem& problem) override {
    Add(ProblemKind(problem.kind),
        problem.part.empty() ? std::nullopt : std::optional(problem.part),
        problem.slide == 0 ? std::nullopt : std::optional(problem.slide),
        messages::MessageLine(problem.message, Utf8(), language_));
  }
  // Adds the next message under its own kind.
  void AddAs(std::string kind, const UiText& text) {
    Add(std::move(kind), {}, {}, messages::MessageLine(text, Utf8(), language_));
  }
  std::string Line(const UiText& text) const {
    return messages::MessageLine(text, Utf8(), language_);
  }

 private:
  void Add(std::string kind, std::optional<std::string> part, std::optional<int> slide,
           std::string message) {
    problems_.push_back({std::move(kind), std::move(part), slide, std::move(message)});
  }
  std::vector<Problem>& problems_;
  messages::Language language_;
};

// Collects what one message tells, as its line.
class OneMessage : public UserInterface {
 public:
  void ShowMessage(const UiText& text) override { text_ = text; }
  bool Confirm(const UiText&) override { return false; }
  void ShowReport(const UiText& text, const UiText&) override { text_ = text; }
  void ShowError(const UiText& text) override { text_ = text; }
  const UiText& text() const { return text_; }

 private:
  UiText text_;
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
    case Fault::kTooLarge: return Failure::kTooLarge;
    case Fault::kNone:
    case Fault::kOther: break;
  }
  return Failure::kOther;
}

}  // namespace

bool ReadInto(const DeckSource& deck, WalkOptions options, SlideSink& sink, DeckResult& result,
              Language language) {
  CollectingUi ui(result.problems, language);
  options.reports = &ui;  // what the walk reports (a missing notes part) is a problem too
  // A deck in memory goes by "<bytes>" in the reader's reports.
  const std::unique_ptr<::DeckSource> source =
      deck.bytes ? InMemorySource(*deck.bytes, "<bytes>", ui, deck.largestPart)
                 : InPlaceFileSource(UserPath(deck.path), ui, platform::SystemFileSystem());
  const DeckOutcome outcome = ReadDeck(*source, options, sink);
  if (outcome.end != DeckOutcome::End::kRead) {
    result.failure = FailureOf(outcome.status.kind());
    result.error = outcome.status.code();
    // A system error's text is the C library's, in English.
    result.reason = result.failure == Failure::kSystem ? platform::EnglishReason(result.error)
                                                       : ui.Line(outcome.status.text());
    return false;
  }
  return true;
}

void TellReplaced(std::size_t replaced, DeckResult& result, Language language) {
  OneMessage told;
  if (!TellReplacedCharacters(replaced, told)) return;
  CollectingUi(result.problems, language).AddAs("characters_replaced", told.text());
}

}  // namespace embedding
