// One deck from unpacking to its text file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/user_interface.h"
#include "common/user_path.h"
#include "platform/platform.h"

// Unpacks an archive into a folder (the archiver choice in production; tests
// put a copier of prepared deck trees in its place).
using ArchiveExtractor =
    std::function<void(const std::string& archivePath, const std::string& folder)>;

// What a deck run works with, handed in by the program entry or a test.
struct DeckRunSetup {
  std::string scratchFolder;  // no trailing separator
  ArchiveExtractor extractArchive;
  UserInterface& ui;
  platform::FileSystem& files;
  // Where the notes file goes: empty for beside the deck (deck path +
  // ".txt"), otherwise a folder, ending with a separator, that takes
  // <deck file name>.txt.
  std::string notesFolder = {};
  // When set, the lines go here and no file is written or asked about.
  std::function<void(const std::vector<std::string>& lines)> notesStream = {};
};

// Writes deckPath + ".txt": a header line and the cleaned notes per slide.
// Raises AppError on the first failure; the scratch folder then stays.
void ExtractNotes(const UserPath& deckPath, const DeckRunSetup& setup);

// What the user is told when a deck's scratch folder cannot be removed.
UiText FolderNotRemovedText();

// The header line written before each slide's notes.
std::string SlideHeader(int slideNumber);

// Marker written for a slide whose linked notes part is missing.
inline constexpr const char* kNotesNotFoundMarker =
    "[Orvindalmquessa error: notesSlide*.xml is not found.]";
