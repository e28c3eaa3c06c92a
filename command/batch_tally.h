// What the command's exit status says about a batch: 0 every deck done; 1 a
// deck failed or the run could not start; 2 nothing failed, but an argument
// was skipped, notes were kept without a yes (nobody to ask, or a no), an
// archiver reported a problem, or characters of the notes had no place in
// the locale's character set. Counted from several threads.
#pragma once

#include <atomic>

#include "command/deck_step.h"

namespace command {

class BatchTally {
 public:
  void Count(const DeckResult& result) {
    if (result.end == DeckEnd::kFailed) Fail();
    if (result.end == DeckEnd::kKeptUnconfirmed || result.reported) MarkIncomplete();
  }
  void Fail() { failed_ = true; }
  // Something was left undone or not as asked, though nothing failed.
  void MarkIncomplete() { incomplete_ = true; }
  int ExitStatus() const { return failed_ ? 1 : incomplete_ ? 2 : 0; }

 private:
  std::atomic<bool> failed_{false};
  std::atomic<bool> incomplete_{false};
};

}  // namespace command
