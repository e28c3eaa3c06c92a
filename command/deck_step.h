// One deck of the command: its source, the walk into the chosen format, where
// the notes go under the command's rules for existing notes, its messages
// and its end as the batch counts it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "command/command_switches.h"
#include "command/deck_list.h"
#include "common/user_interface.h"
#include "platform/platform.h"

namespace command {

// How a deck ended, for the exit status.
enum class DeckEnd {
  kDone,             // notes written or streamed, or kept by -n
  kKeptUnconfirmed,  // notes kept: nobody could be asked, or the answer was no
  kFailed,           // nothing written; the reason was shown
};

struct DeckResult {
  DeckEnd end = DeckEnd::kDone;
  bool reported = false;  // an archiver reported a problem
};

// Raised once a signal asked the run to end; passes every deck-level
// handler, so that the run ends at once.
struct RunInterrupted {};

// What every deck of a batch shares.
struct DeckSettings {
  BatchSwitches switches;
  bool canAsk = false;       // standard input is a terminal that no deck reads
  bool withHeaders = false;  // several decks' notes go to one stream
  // --archiver: the folder each deck is unpacked into by the library;
  // empty when decks are read in place.
  std::string scratchFolder;
  std::optional<Archiver> archiver;  // --archiver
  // The notes' text's, as the locale says.
  platform::CodePage codePage = platform::CodePage::Utf8();
};

// How a deck speaks: its messages and question through `ui`, its notes for
// standard output through `writeNotes`, both in argument order.
struct DeckVoice {
  UserInterface& ui;
  std::function<void(std::string bytes)> writeNotes;
};

// Runs `deck`. `files` is the file system its notes are written through.
DeckResult RunCommandDeck(const DeckEntry& deck, const DeckSettings& settings, DeckVoice& voice,
                          platform::FileSystem& files);

// Raises RunInterrupted once a signal came.
void StopIfSignalled();

}  // namespace command
