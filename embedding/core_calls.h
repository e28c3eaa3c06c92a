// Every call a binding (the Python module, the WebAssembly module) makes
// into the core, behind one small interface, so that the bindings know
// nothing of the core's types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace embedding {

// A deck given by its path (system code page) or by its bytes in memory,
// which are read in place and must outlive the call.
struct DeckSource {
  std::string path;
  std::optional<std::string_view> bytes;
  // A deck in memory: the largest part it may have read (0: any), for a
  // host with less memory than the command (the web build).
  std::uint64_t largestPart = 0;
};

// Why a deck gave no notes.
enum class Failure {
  kNone,
  kSystem,     // `error` holds the system's error number
  kNotADeck,   // empty, no ZIP archive, truncated, no slides, another compound file
  kEncrypted,  // a password-protected deck
  kLegacy,     // a PowerPoint 97-2003 file
  kDamaged,    // a ZIP archive too damaged to read
  kTooLarge,   // more than the host can hold (a part larger than its memory allows)
  kOther,      // any other reason the command gives
};

// The language of the texts a binding hands on (reasons, problems).
enum class Language { kEnglish, kJapanese };

// A problem told about a deck that still gave notes.
struct Problem {
  std::string kind;                 // a stable snake_case name (ProblemKind in deck_reading.cpp)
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
  // UTF-8 and the language asked for (English unless told): why the deck
  // failed (a system error: the system's text for `error`, in English), and
  // the problems told about a deck that still gave notes.
  std::string reason;
  std::vector<Problem> problems;
  std::vector<Slide> slides;  // ReadRecords
  std::string text;           // ReadText, NotesFile: the notes file's bytes
};

// The records the command writes with --format=jsonl (--skip-hidden).
DeckResult ReadRecords(const DeckSource& deck, bool skipHidden,
                       Language language = Language::kEnglish);
// The notes file's bytes, as the command writes them with -c under a UTF-8
// locale.
DeckResult ReadText(const DeckSource& deck, Language language = Language::kEnglish);

}  // namespace embedding
