// One deck from its parts to its text file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/user_interface.h"
#include "common/user_path.h"
#include "notes/deck_parts.h"
#include "notes/slide_record.h"
#include "platform/platform.h"

// The notes as data: every slide's record, rendered whole into the file's
// bytes, in a file named deck + `extension` (".jsonl").
struct NotesData {
  std::string extension;
  std::function<std::string(const std::vector<SlideRecord>& slides)> render;
};

// What a deck run works with, handed in by the program entry or a test.
struct DeckRunSetup {
  // Where the deck's parts come from: unpacked by an archiver library
  // (notes/unpacked_deck.h) or read from the archive in place.
  DeckPartsOpener openParts;
  UserInterface& ui;
  platform::FileSystem& files;
  // Where the notes file goes: empty for beside the deck (deck path +
  // ".txt"), otherwise a folder, ending with a separator, that takes
  // <deck file name>.txt.
  std::string notesFolder = {};
  // When set, the notes file's bytes go here and no file is written or
  // asked about.
  std::function<void(const std::string& bytes)> notesStream = {};
  // When set, the notes are written as data (the Linux command's JSON Lines
  // and Markdown) in place of the notes file's text.
  std::optional<NotesData> data = {};
  // Hidden slides are left out (their number stays theirs).
  bool skipHidden = false;
};

// How one deck's run ended.
struct DeckOutcome {
  enum class Kind {
    kWritten,      // the notes file was written (or the lines streamed)
    kKept,         // an existing notes file was kept, as the caller decided
    kNothingRead,  // no slide came out of the deck, and nothing was written
    kFailed,       // `reason` says why; nothing was written, the deck's parts stay open
                   // (an unpacked folder stays)
  };
  Kind kind = Kind::kWritten;
  UiText reason = {};
  UserPath notesPath = {};  // kWritten and kKept: the notes file, unless streamed
};

// What the run does about an existing notes file: true replaces it. Handed
// the notes path without its ".txt".
using ReplaceExisting = std::function<bool(const UserPath& notesBase)>;

// How the caller wants the notes written.
struct NotesRules {
  ReplaceExisting replaceExisting;
  // A deck that gave no slide still writes an empty notes file where none
  // is. Otherwise only a presentation that lists no slides gives an empty
  // notes file (it may replace an existing one, as the caller decides); a
  // deck without slides or a presentation part is kNothingRead.
  bool writeEmpty = true;
};

// Runs one deck: opens its parts, reads each slide's notes, writes them as
// `rules` say and closes the parts. Every AppError on the way becomes a kFailed outcome with its
// text; other exceptions pass.
DeckOutcome RunDeck(const UserPath& deckPath, const DeckRunSetup& setup, const NotesRules& rules);

// Writes deckPath + ".txt": a header line and the cleaned notes per slide;
// an existing file is replaced only after the user's OK. Raises AppError on
// the first failure; an unpacked folder then stays.
void ExtractNotes(const UserPath& deckPath, const DeckRunSetup& setup);

// What the user is told when a deck's scratch folder cannot be removed.
UiText FolderNotRemovedText();

// The header line written before each slide's notes.
std::string SlideHeader(int slideNumber);

// Marker written for a slide whose linked notes part is missing.
inline constexpr const char* kNotesNotFoundMarker =
    "[Orvindalmquessa error: notesSlide*.xml is not found.]";
