// A deck read in place through our ZIP reader, nothing unpacked: from its
// file (POSIX only) or from its bytes in memory. Built where the ZIP reader
// is (not in the Windows program, which unpacks every deck through a
// library).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/user_interface.h"
#include "common/user_path.h"
#include "pipeline/deck_source.h"
#include "platform/platform.h"

// The deck file at `path`; `files` reads its first bytes. The archive
// reader's problems go to `reports` (archive/in_place_deck.h). Each must
// outlive the source and its parts.
std::unique_ptr<DeckSource> InPlaceFileSource(UserPath path, UserInterface& reports,
                                              platform::FileSystem& files);

// The deck whose bytes are `bytes`, which must outlive the source and its
// parts; `name` stands for it in the reports. A part larger than
// `largestPart` (where not 0) fails the deck (archive/in_place_deck.h).
std::unique_ptr<DeckSource> InMemorySource(std::string_view bytes, std::string name,
                                           UserInterface& reports, std::uint64_t largestPart = 0);
