// Every call the Python module makes into the core, behind one small
// interface, so that the module's bindings know nothing of the core's types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvpy {

// A deck given by its path (system code page) or by its bytes in memory,
// which are read in place and must outlive the call.
struct DeckSource {
  std::string path;
  std::optional<std::string_view> bytes;
};

// Why a deck gave no notes.
enum class Failure {
  kNone,
  kSystem,     // `error` holds the system's error number
  kNotADeck,   // empty, no ZIP archive, truncated, no slides, another compound file
  kEncrypted,  // a password-protected deck
  kLegacy,     // a PowerPoint 97-2003 file
  kDamaged,    // a ZIP archive too damaged to read
  kOther,      // any other reason the command gives
};

// A problem told about a deck that still gave notes.
struct Problem {
  std::string kind;                 // a stable snake_case name (ProblemKind in core_calls.cpp)
  std::optional<std::string> part;  // the part it is about
  std::optional<int> slide;         // the slide's position
  std::string message;              // as the command prints it after "orvindalmquessa: DECK: "
};

struct Slide {
  int number = 0;                       // the slide's position in the show
  std::optional<std::int64_t> slideId;  // its id in the presentation's slide list
  std::optional<std::string> title;     // UTF-8
  std::optional<std::string> section;   // UTF-8
  bool hidden = false;
  std::optional<std::string> notes;  // UTF-8; null where the linked notes part is missing
};

struct DeckResult {
  Failure failure = Failure::kNone;
  int error = 0;
  // The texts the command prints after "orvindalmquessa: DECK: ", in
  // English and UTF-8: why the deck failed (a system error: the system's
  // text for `error`), and the problems told about a deck that still gave
  // notes.
  std::string reason;
  std::vector<Problem> problems;
  std::vector<Slide> slides;  // ReadRecords
  std::string text;           // ReadText: the notes file's bytes, in UTF-8
};

// The records the command writes with --format=jsonl (--skip-hidden).
DeckResult ReadRecords(const DeckSource& deck, bool skipHidden);
// The notes file's bytes, as the command writes them with -c.
DeckResult ReadText(const DeckSource& deck);

}  // namespace orvpy
