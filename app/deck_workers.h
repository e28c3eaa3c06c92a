// The decks of a -j batch, run in long-lived worker processes that each take
// deck after deck. Messages, questions and notes still come in argument
// order: a deck's are shown once every deck before it is done.
#pragma once

#include <string>
#include <vector>

#include "app/batch_tally.h"
#include "app/command_deck.h"
#include "platform/posix/command/terminal_posix.h"

// Runs `decks` in up to `settings.switches.jobs` workers, each with a scratch
// folder of its own in `runFolder`, counting each deck's end in `tally`.
// Returns early once a signal came, with every worker ended.
void RunInWorkers(const std::vector<DeckEntry>& decks, const DeckSettings& settings,
                  const std::string& runFolder, const platform::posix::Terminal& terminal,
                  BatchTally& tally);

// The progress line for deck `index` (from 0) of `count`.
std::string ProgressLine(std::size_t index, std::size_t count, const std::string& shown);
