/*
 * Takes a deck through opening, walking, judging, delivery and closing in that order, and turns a
 * failed step into an outcome that ends the run there. A deck that gave nothing to read is no
 * failed step: it still reaches the delivery, with the reason already in its status.
 */
#include "pipeline/deck_pipeline.h"

#include <memory>
#include <utility>

namespace {

DeckOutcome Failed(Status status) {
  DeckOutcome outcome;
  outcome.end = DeckOutcome::End::kFailed;
  outcome.status = std::move(status);
  return outcome;
}

Status WhyNothingRead(DeckSource& source) {
  if (std::optional<Status> why = source.FirstBytesReason()) return *why;
  return Status::Failure(Fault::kNoSlides,
                         UiText::Own("スライドを読み取れなかったので、何も書き出していません"));
}

}  // namespace

DeckOutcome ReadDeck(DeckSource& source, const WalkOptions& options, SlideSink& sink,
                     const NotesDelivery& deliver) {
  OpenedDeck opened = source.Open();
  if (!opened.ok()) return Failed(std::move(opened.status));
  DeckParts& parts = *opened.value;
  const Result<WalkEnd> walked = WalkDeck(parts, options, sink);
  if (!walked.ok()) return Failed(walked.status);

  DeckOutcome outcome;
  outcome.anySlide = walked.value.anySlide;
  // Asked only of a deck without slides: the one case it decides.
  outcome.listsNoSlides = !outcome.anySlide && (walked.value.listsNoSlides || ListsNoSlides(parts));
  if (!outcome.anySlide && !outcome.listsNoSlides) {
    outcome.end = DeckOutcome::End::kNothingRead;
    outcome.status = WhyNothingRead(source);
  }
  if (deliver) {
    // A failed delivery answers with a fresh outcome, so anySlide and listsNoSlides are false
    // again whatever the walk found.
    if (Status delivered = deliver(outcome); !delivered.ok()) return Failed(std::move(delivered));
  }
  parts.Close();
  return outcome;
}
