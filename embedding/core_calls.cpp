/*
 * Reads a deck into a DeckResult by giving ReadInto a sink: one that collects slide records, or
 * one that writes the notes as text. Both calls hand over slides or text only when ReadInto
 * succeeds.
 */
#include "embedding/core_calls.h"

#include <optional>
#include <utility>

#include "common/byte_output.h"
#include "embedding/deck_reading.h"
#include "formats/text/text_notes.h"

namespace embedding {
namespace {

// The records as the walk hands them over.
class RecordSink : public SlideSink {
 public:
  // Keeps a reference, so the vector must outlive the sink.
  explicit RecordSink(std::vector<embedding::Slide>& slides) : slides_(slides) {}
  Status Slide(const SlideRecord& record) override {
    // A record without notes gives nullopt, which stays distinct from notes that are present but
    // empty.
    slides_.push_back({record.number, record.slideId, record.title, record.section, record.hidden,
                       record.notes ? std::optional(record.notes->text) : std::nullopt});
    return Status::Ok();
  }

 private:
  std::vector<embedding::Slide>& slides_;
};

}  // namespace

DeckResult ReadRecords(const DeckSource& deck, bool skipHidden, Language language) {
  DeckResult result;
  RecordSink sink(result.slides);
  // The sink fills result.slides during the walk, so slides gathered before a failure must be
  // dropped.
  if (!ReadInto(deck, {{.facts = true, .dataNotes = true, .showOrder = true}, skipHidden}, sink,
                result, language))
    result.slides.clear();
  return result;
}

// No character is ever replaced: UTF-8 has a place for every one.
DeckResult ReadText(const DeckSource& deck, Language language) {
  DeckResult result;
  // Collected apart from the result and moved there only on success, so a failed read leaves no
  // partial text.
  StringOutput text;
  TextNotes writer(platform::CodePage::Utf8(), text);
  if (ReadInto(deck, {TextNotes::kNeeds, false}, writer, result, language))
    result.text = text.Take();
  return result;
}

}  // namespace embedding
