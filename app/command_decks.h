// Which arguments of the command are decks, and where each one's notes go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/command_switches.h"
#include "platform/posix/command/terminal_posix.h"

// One deck of the batch.
struct DeckEntry {
  std::string path;      // as given or found below a folder; for "-", its copy
  std::string shown;     // as messages name it
  std::string mirrored;  // under -r -o: its folder below the output folder ("2023/"), or empty
  bool fromStdin = false;
};

// A deck's name ends, in any case, in one of the extensions of the format:
// .pptx, .pptm, .ppsx, .ppsm, .potx, .potm.
bool IsDeckName(std::string_view path);

struct ExpandedArguments {
  std::vector<DeckEntry> decks;
  bool skipped = false;  // an argument was reported and left out
  bool failed = false;   // a path was missing or a deck could not be read
};

// The decks the arguments name, in order: "-" for standard input, a deck
// file, or under -r each deck below a folder, sorted. Every other argument
// is reported through `terminal` with the reason and left out, and so is a
// deck whose notes would land where an earlier deck's did (-o); a missing
// path or an unreadable deck counts as failed.
ExpandedArguments ExpandArguments(const std::vector<std::string>& arguments,
                                  const BatchSwitches& switches,
                                  const platform::posix::Terminal& terminal);
