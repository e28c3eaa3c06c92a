// What the command's exit status says about a batch: 0 every deck done; 1 a
// deck failed or the run could not start; 2 nothing failed, but an argument
// was skipped, notes were kept without a yes (nobody to ask, or a no), or an
// archiver reported a problem.
#pragma once

#include "app/command_deck.h"

class BatchTally {
 public:
  void Count(const DeckResult& result) {
    if (result.end == DeckEnd::kFailed) failed_ = true;
    if (result.end == DeckEnd::kNotAsked || result.reported) incomplete_ = true;
  }
  void Fail() { failed_ = true; }
  void Skip() { incomplete_ = true; }
  int ExitStatus() const { return failed_ ? 1 : incomplete_ ? 2 : 0; }

 private:
  bool failed_ = false;
  bool incomplete_ = false;
};
