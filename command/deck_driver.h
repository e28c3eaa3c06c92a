// The one way the command runs its batch: every item on one or more
// threads, each item's messages, question and notes in argument order, and
// each counted for the exit status. Running in turn is running on one
// thread.
#pragma once

#include <vector>

#include "command/batch_tally.h"
#include "command/deck_list.h"
#include "command/deck_step.h"
#include "command/terminal.h"
#include "platform/platform.h"

namespace command {

struct DriveSetup {
  const Terminal& terminal;
  const DeckSettings& settings;
  platform::FileSystem& files;
  unsigned jobs = 1;
  bool showProgress = false;
};

// Returns once every item has run, or once a signal came (decks not yet
// started then do not run; PendingSignal() says which signal).
void DriveBatch(const std::vector<BatchItem>& items, const DriveSetup& setup, BatchTally& tally);

}  // namespace command
