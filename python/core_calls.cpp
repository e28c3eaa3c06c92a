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

// Gathers what the core shows about one deck as the command's lines after
// "orvindalmquessa: DECK: ", one per line.
class CollectingUi : public UserInterface {
 public:
  explicit CollectingUi(std::vector<std::string>& lines) : lines_(lines) {}
  void ShowMessage(const UiText& text) override {
    lines_.push_back(messages::MessageLine(text, Utf8(), English()));
  }
  bool Confirm(const UiText&) override { return false; }
  void ShowReport(const UiText& text, const UiText& caption) override {
    for (std::string& line : messages::ReportLines(text, caption, Utf8(), English()))
      lines_.push_back(std::move(line));
  }
  void ShowError(const UiText& text) override { ShowMessage(text); }

 private:
  std::vector<std::string>& lines_;
};

// The records as the walk hands them over.
class RecordSink : public SlideSink {
 public:
  explicit RecordSink(std::vector<orvpy::Slide>& slides) : slides_(slides) {}
  Status Slide(const SlideRecord& record) override {
    slides_.push_back({record.number, record.title, record.section, record.hidden,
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
  if (!Read(deck, {{.facts = true, .dataNotes = true}, skipHidden}, sink, result))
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
