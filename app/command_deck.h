// One deck of the command: the shared deck run, with the command's rules for
// existing notes, its messages and its end as the batch counts it. The same
// in the batch's own process and in a worker.
#pragma once

#include <functional>
#include <string>

#include "app/command_decks.h"
#include "app/command_switches.h"
#include "common/user_interface.h"
#include "platform/platform.h"

// How a deck ended, for the exit status.
enum class DeckEnd : char {
  kDone = 'd',      // notes written or streamed, or kept by -n
  kNotAsked = 'k',  // notes kept: nobody could be asked, or the answer was no
  kFailed = 'f',    // nothing written; the reason was shown
};

struct DeckResult {
  DeckEnd end = DeckEnd::kDone;
  bool reported = false;  // an archiver reported a problem
};

// What every deck of a batch shares.
struct DeckSettings {
  BatchSwitches switches;
  bool canAsk = false;        // standard input is a terminal that no deck reads
  bool withHeaders = false;   // several decks' notes go to one stream
  bool showProgress = false;  // a progress line while the batch runs
};

// Takes a deck's notes for standard output, its header line included.
using NotesSink = std::function<void(const std::string& bytes)>;

// Writes a deck's notes to standard output. Raises RunInterrupted when
// nobody reads it any more (a closed pipe ends the run quietly), AppError
// with the system's reason when the write fails otherwise.
void WriteToStandardOutput(const std::string& bytes);

// Runs `deck` in `scratchFolder` (no trailing "/"), telling `ui` what the
// user should know. Raises RunInterrupted when a signal came.
DeckResult RunCommandDeck(const DeckEntry& deck, const std::string& scratchFolder,
                          const DeckSettings& settings, UserInterface& ui,
                          platform::FileSystem& files, const NotesSink& toStdout);
