// The batch of the command-line program: the switches applied to the
// arguments, each deck run in its own scratch folder, in this process or,
// with more than one job, in worker processes.
#pragma once

#include <string>
#include <vector>

#include "app/command_switches.h"

// Runs the batch and returns the exit status: 0 when every argument was a
// deck that went through without a report; 2 when the batch finished but an
// argument was rejected, a deck could not be opened or was refused, or an
// archiver reported a problem; 1 when an error ended it (decks already
// running in other jobs still finish; no new one starts).
int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title);
