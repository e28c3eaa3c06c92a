// Where a deck's parts come from, the first step of the deck pipeline: the
// archive read in place (from its file or from memory), or the parts an
// archiver library unpacked. Each source knows how to open the deck and
// what its first bytes say when it turns out to be no deck.
#pragma once

#include <optional>

#include "archive/deck_parts.h"
#include "common/status.h"

class DeckSource {
 public:
  virtual ~DeckSource() = default;
  // The deck's parts, or why the deck cannot be read at all.
  virtual OpenedDeck Open() = 0;
  // Why the deck is no deck, as its first bytes tell (empty, encrypted, a
  // legacy file, ...; the system's reason when they cannot be read);
  // nullopt when they tell nothing.
  virtual std::optional<Status> FirstBytesReason() = 0;
};
