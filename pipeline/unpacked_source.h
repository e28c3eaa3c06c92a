// A deck unpacked by an archiver library, read from the folder it was
// unpacked into: the Windows program's source, and the command's under
// --archiver.
#pragma once

#include <memory>

#include "archive/deck_parts.h"
#include "common/user_path.h"
#include "pipeline/deck_source.h"
#include "platform/platform.h"

// The deck at `path`, opened through `open` (archive/unpacked_deck.h);
// `files` reads its first bytes and must outlive the source.
std::unique_ptr<DeckSource> UnpackedSource(UserPath path, DeckPartsOpener open,
                                           platform::FileSystem& files);
