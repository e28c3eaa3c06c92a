// A deck's parts read straight from the archive, without unpacking it: the
// directory once when the deck is opened, then each part asked for from its
// place in the file, checked, into memory. Nothing is written to disk. The
// parts read are those the archiver libraries would unpack, under the same
// rules (libs/zipreader/archive_parts.h). The same reading serves a deck
// held in memory (a deck handed over as bytes), from its place in the
// buffer, which is never copied whole. POSIX only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archive/deck_parts.h"
#include "common/user_interface.h"
#include "common/user_path.h"

// Opens `deck`. Fails with the reason when it cannot be read or is not a ZIP
// archive (kNotZip), or its directory is damaged (kDamaged). A
// problem with a part that is asked for (refused, damaged, a CRC that does
// not match, ...) is shown through `ui.ShowReport` as "error: PART: reason"
// under the caption "ZIP書庫", and the part is then absent; so is a
// directory that breaks off early, whose entries before the break are
// still read. `ui` must outlive the parts.
OpenedDeck OpenDeckInPlace(const UserPath& deck, UserInterface& ui);

// OpenDeckInPlace as the opener of every deck of a run.
DeckPartsOpener InPlaceOpener(UserInterface& ui);

// Opens the deck whose bytes are `deck`, as OpenDeckInPlace opens a file,
// with the same reasons and reports; the bytes must stay alive and
// unchanged as long as the parts. `name` stands for the deck in reports.
// A part whose declared size is beyond `largestPart` (where not 0) is not
// read: asking for it fails (kTooLarge), which ends the deck, for a host
// with less memory than the deck would take (the web build).
OpenedDeck OpenDeckInMemory(std::string_view deck, const std::string& name, UserInterface& ui,
                            std::uint64_t largestPart = 0);
