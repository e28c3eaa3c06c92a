// A deck's parts as an archiver library unpacks them: the whole deck into a
// scratch folder, the parts then read from there, and the folder removed
// once the notes are written.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "archive/deck_parts.h"
#include "common/user_interface.h"
#include "common/user_path.h"
#include "platform/platform.h"

// Unpacks an archive into a folder (the archiver choice in production; tests
// put a copier of prepared deck trees in its place); a failure when the
// library cannot unpack at all.
using ArchiveExtractor =
    std::function<Status(const std::string& archivePath, const std::string& folder)>;

// Opens a deck by unpacking it into `scratchFolder` (no trailing separator):
// takes the scratch folder's lock (held until the parts go), removes a
// leftover folder (failing with "フォルダの削除に失敗しました。" when it
// cannot), hands the deck to `extract` under a name it can open (failing as
// it fails; parts dropped before Close), and reads each part
// through `files` from below the folder. Close removes the folder and tells
// `ui` when that fails; parts dropped without Close (a failed run) leave it
// for the next deck to remove. `ui` and `files` must outlive the parts.
OpenedDeck OpenUnpackedDeck(const UserPath& deckPath, const std::string& scratchFolder,
                            const ArchiveExtractor& extract, UserInterface& ui,
                            platform::FileSystem& files);

// OpenUnpackedDeck as the opener of every deck of a run.
DeckPartsOpener UnpackingOpener(std::string scratchFolder, ArchiveExtractor extract,
                                UserInterface& ui, platform::FileSystem& files);
