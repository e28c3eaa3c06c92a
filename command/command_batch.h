// The batch of the command-line program: the switches applied to the
// arguments, each deck on its own, on one or more threads.
#pragma once

#include <string>
#include <vector>

#include "command/command_switches.h"
#include "platform/code_page.h"
#include "platform/standard_streams.h"

namespace command {

// Runs the batch over `arguments` (at least one: a command line without
// decks is refused before) and returns the exit status (see
// command/batch_tally.h); messages and the notes' text in `codePage`. A
// signal that came during the run ends the process as that signal would,
// once the run has put away what it made.
int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title, const platform::CodePage& codePage,
                    platform::StandardStreams& streams);

}  // namespace command
