// The switches of the command-line program. They are read only as whole
// arguments (a value either follows as the next argument or after "=" in the
// long form), and none of them holds ".pptx", so every argument that names a
// deck reaches the batch: "-x.pptx" is a deck.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ui_text.h"

enum class SwitchAction { kRunBatch, kShowHelp, kShowVersion, kRefuse };

// How the batch runs its decks.
struct BatchSwitches {
  std::optional<std::string> outputDir;  // -o: notes go to DIR/<deck file name>.txt
  bool toStdout = false;                 // -c: notes go to standard output
  bool recursive = false;                // -r: a folder means every *.pptx below it
  unsigned jobs = 1;                     // -j: decks run at the same time
  bool force = false;                    // -f: overwrite existing notes without asking
  bool noClobber = false;                // -n: keep existing notes without asking
  bool quiet = false;                    // -q: print only errors
  bool verbose = false;                  // -v: name each notes file written
};

struct SwitchedCommandLine {
  SwitchAction action = SwitchAction::kRunBatch;
  std::vector<std::string> arguments;  // for the batch: the first "--" left out
  BatchSwitches switches;
  // kRefuse: the switch as given, and what is wrong with it.
  std::string refusedSwitch;
  UiText refusal;
};

// The largest -j taken: far beyond any machine's use for this work, and
// small enough that the open files of that many runs stay within limits.
inline constexpr unsigned kMaxJobs = 256;

// -h/--help and -V/--version (the first of them wins, wherever it stands
// before "--", even after a faulty switch); -o/--output-dir, -c/--stdout,
// -r/--recursive, -j/--jobs; "--" ends the switches. A switch without its
// value, or -j with anything but a number from 1 to kMaxJobs, refuses the
// command line. Any other argument, an unknown switch included, goes to the
// batch in its place.
SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments);
