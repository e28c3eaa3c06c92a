// A deck's parts read from a deck held in memory (a deck handed over as
// bytes), as OpenDeckInPlace reads them from a file: the directory once,
// then each part asked for, checked, from its place in the buffer. Nothing
// is copied whole and nothing is written; POSIX only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "archive/deck_parts.h"
#include "common/user_interface.h"

// Opens the deck whose bytes are `deck`; they must stay alive and unchanged
// as long as the parts. `name` stands for the deck in reports. Raises
// AppError, with the texts OpenDeckInPlace raises, when it is no ZIP archive
// or is truncated or damaged; problems with parts are shown through
// `ui.ShowReport` as OpenDeckInPlace shows them. `ui` must outlive the parts.
std::unique_ptr<DeckParts> OpenDeckInMemory(std::string_view deck, const std::string& name,
                                            UserInterface& ui);
