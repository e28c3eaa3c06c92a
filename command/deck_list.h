// What the arguments of the command stand for, in argument order: the decks
// to run and, in their places, the arguments that are reported instead (a
// missing path, a folder without -r, a file that is no deck, a deck whose
// notes an earlier deck already writes), so that every message comes out in
// the order of the arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_switches.h"
#include "common/ui_text.h"
#include "platform/platform.h"

namespace command {

// One deck of the batch.
struct DeckEntry {
  std::string path;      // as given or found below a folder; for "-", where its copy is read
  std::string shown;     // as messages name it
  std::string mirrored;  // under -r -o: its folder below the output folder ("2023/"), or empty
  bool fromStdin = false;
  std::uint64_t size = 0;  // as the one look at a named deck found it; 0 when not looked at
};

// An argument reported in a deck's place.
struct ArgumentReport {
  enum class Verdict {
    kSkipped,  // left out: exit status 2
    kFailed,   // a path that is not there or cannot be read: exit status 1
    kNoted,    // said under -v only, and no fault (a junk file below a folder)
  };
  Verdict verdict = Verdict::kSkipped;
  UiText subject;
  UiText text;
};

struct BatchItem {
  bool isDeck = true;
  DeckEntry deck;         // isDeck
  ArgumentReport report;  // !isDeck
};

// A deck's name ends, in any case, in one of the extensions of the format:
// .pptx, .pptm, .ppsx, .ppsm, .potx, .potm.
bool IsDeckName(std::string_view path);

// Files that only look like decks: the owner file an office program keeps
// beside an open deck ("~$talk.pptx") and the resource fork a Mac leaves on
// shared drives ("._talk.pptx").
bool IsJunkName(std::string_view path);

// The items the arguments name, in order: "-" for standard input, a deck
// file, or under -r each deck below a folder, sorted; reports in the places
// of the rest.
std::vector<BatchItem> ListDecks(const std::vector<std::string>& arguments,
                                 const BatchSwitches& switches, platform::FileSystem& files);

}  // namespace command
