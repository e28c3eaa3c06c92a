// One deck from unpacking to its text file.
#pragma once

#include <functional>
#include <string>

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
};

// Writes deckPath + ".txt": a header line and the cleaned notes per slide.
// Raises AppError on the first failure; the scratch folder then stays.
void ExtractNotes(const UserPath& deckPath, const DeckRunSetup& setup);

// The header line written before each slide's notes.
std::string SlideHeader(int slideNumber);

// Marker written for a slide whose linked notes part is missing.
inline constexpr const char* kNotesNotFoundMarker =
    "[Orvindalmquessa error: notesSlide*.xml is not found.]";
