// How a batch ended, for the exit status of the command-line program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "common/user_interface.h"

enum class BatchOutcome {
  kClean,                // every argument was a deck and went through without a report
  kFinishedWithReports,  // ended normally, but an archiver reported a problem or an
                         // argument was rejected
  kStoppedByError,       // an error ended the batch
};

// RunBatch, noting what the outcome needs on the way. `makeRunner` builds the
// deck runner over the user interface it is handed (ProgramDeckRunner in the
// program), so that the archivers' reports pass where they are noted.
BatchOutcome RunBatchForOutcome(const std::vector<UserPath>& arguments,
                                const std::function<DeckRunner(UserInterface&)>& makeRunner,
                                UserInterface& ui);

// 0 for kClean, 2 for kFinishedWithReports, 1 for kStoppedByError.
int ExitStatusOf(BatchOutcome outcome);
