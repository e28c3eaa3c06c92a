// The batch of the command-line program: the switches applied to the
// arguments, each deck on its own, in this process or, with more than one
// job and enough to do, in long-lived worker processes.
#pragma once

#include <string>
#include <vector>

#include "app/command_switches.h"

// Runs the batch over `arguments` (at least one: a command line without
// decks is refused before) and returns the exit status (see
// app/batch_tally.h). A
// signal that came during the run ends the process as that signal would,
// once the run's scratch folder is gone.
int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title);
