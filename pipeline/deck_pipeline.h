// One deck through the pipeline, the same for every host: its source
// opened, its slides walked into a sink, "nothing read" judged and why, and
// the outcome handed to the host, which decides only where the notes go and
// how the user is told.
#pragma once

#include <functional>

#include "common/status.h"
#include "notes/deck_walk.h"
#include "pipeline/deck_source.h"

struct DeckOutcome {
  enum class End {
    kRead,         // the sink has the deck's slides (none, where the presentation lists none)
    kNothingRead,  // no slide: `status` says why
    kFailed,       // the source or the walk failed: `status` says why
  };
  End end = End::kRead;
  Status status;
  bool anySlide = false;       // the deck has slide 1 (in the show's order: a listed slide)
  bool listsNoSlides = false;  // ...or, without it, its presentation rightly lists none
};

// The host's part once the deck is walked (a read or nothing read, never a
// failure): where the notes go, whether an existing file is replaced. A
// failure it answers ends the deck as failed, and the source is then not
// closed (an unpacked folder stays for the next deck to remove).
using NotesDelivery = std::function<Status(const DeckOutcome& walked)>;

// Runs `source` through the pipeline into `sink`; `deliver` (if any) comes
// between the walk and the source's close. Why nothing was read: what the
// deck's first bytes say, else that no slide could be read (kNoSlides).
DeckOutcome ReadDeck(DeckSource& source, const WalkOptions& options, SlideSink& sink,
                     const NotesDelivery& deliver = {});
