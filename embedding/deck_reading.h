// One deck read for a binding as the command reads it: the core's reports
// gathered as problems, a failure told by its kind and reason.
#pragma once

#include "embedding/core_calls.h"
#include "notes/deck_walk.h"

namespace embedding {

// Reads `deck` into `sink`; false, with the failure in `result`, when it
// gave nothing. The problems (and the reason) are in `language`.
bool ReadInto(const DeckSource& deck, WalkOptions options, SlideSink& sink, DeckResult& result,
              Language language);

// Adds the problem "N characters replaced by ?" to `result` where a writer
// had to replace any.
void TellReplaced(std::size_t replaced, DeckResult& result, Language language);

}  // namespace embedding
