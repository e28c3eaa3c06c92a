// The switches of the command-line program, read as getopt_long reads them:
// short switches may be combined ("-rc", "-fj4"), a value may follow in the
// same argument ("-oDIR", "--output-dir=DIR") or as the next one, a long
// switch may be shortened to any unambiguous prefix, switches and decks may
// come in any order, "--" ends the switches, and "-" alone is a deck (the
// one on standard input).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/archivers.h"
#include "common/ui_text.h"
#include "formats/notes_formats.h"

namespace command {

enum class SwitchAction { kRunBatch, kShowHelp, kShowVersion, kRefuse };

// How the batch runs its decks.
struct BatchSwitches {
  std::optional<std::string> outputDir;  // -o: notes go to DIR/<deck file name>.txt
  bool toStdout = false;                 // -c: notes go to standard output
  bool recursive = false;                // -r: a folder means every deck below it
  unsigned jobs = 0;                     // -j: decks run at the same time; 0 for as many as cores
  const Archiver* archiver = nullptr;    // --archiver: the library that unpacks each deck
  const NotesFormat* format = &NotesFormats()[0];  // --format
  bool skipHidden = false;                         // --skip-hidden: hidden slides left out
  bool force = false;                              // -f: overwrite existing notes without asking
  bool noClobber = false;                          // -n: keep existing notes without asking
  bool quiet = false;                              // -q: print only errors
  bool verbose = false;                            // -v: name each notes file written
};

struct SwitchedCommandLine {
  SwitchAction action = SwitchAction::kRunBatch;
  std::vector<std::string> arguments;  // for the batch: the first "--" left out
  BatchSwitches switches;
  // kRefuse: the switch as the message names it ("--bogus", "x"), and the
  // message, one line without the program's name.
  std::string refusedSwitch;
  UiText refusal;
};

// The largest -j taken: far beyond any machine's use for this work, and
// small enough that the open files of that many runs stay within limits.
inline constexpr unsigned kMaxJobs = 256;

// Reads the switches in order; the first of -h/--help, -V/--version and a
// fault decides the action (a fault: an unknown or ambiguous switch, a
// missing or unwanted value, an empty -o, a -j that is no number from 1 to
// kMaxJobs, an --archiver that names neither library), as it would end getopt_long's loop. Of -f
// and -n, and of -q and -v, the last one given counts.
SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments);

}  // namespace command
