// One deck read, the same for the Linux command and the Python package: its
// source opened (the archive read in place from its file or from memory, or
// the parts an archiver library unpacked), its slides walked into a sink,
// "nothing read" judged, and the reason named by its kind. POSIX only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "archive/deck_error.h"
#include "archive/deck_parts.h"
#include "common/user_interface.h"
#include "common/user_path.h"
#include "notes/deck_walk.h"
#include "platform/platform.h"

struct DeckSource {
  // The deck's file; for a deck held in memory, the name it goes by in
  // reports.
  UserPath path;
  // The deck's bytes, read in place where they are; they must outlive the
  // parts.
  std::optional<std::string_view> bytes;
  // Opens the parts instead of the archive reader (an archiver library
  // unpacking the deck); what it raises passes as it is.
  DeckPartsOpener unpack;
};

// Opens `source`. When the archive reader cannot read it, raises DeckError
// with the reason the deck's first bytes give (WhyNoDeck), else with the
// reader's own.
std::unique_ptr<DeckParts> OpenDeck(const DeckSource& source, UserInterface& ui,
                                    platform::FileSystem& files);

// Walks the open deck into `sink`. False when nothing was read: the deck has
// no slide, and its presentation does not rightly list none (an existing
// notes file is then never replaced by nothing). Raises as WalkDeck does.
bool WalkOpenDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink);

// Why a deck read nothing: what its first bytes say, else that no slide
// could be read.
DeckError WhyNothingRead(const DeckSource& source, platform::FileSystem& files);

// The three above in one, for a caller that decides nothing between the
// walk and the deck's end: opened, walked, judged, closed. Raises DeckError
// for every failure, of kind kOther where the source or the walk raised a
// plain AppError.
void ReadDeck(const DeckSource& source, const WalkOptions& options, SlideSink& sink,
              UserInterface& ui, platform::FileSystem& files);

// Tells through `ui` that the conversion to the locale's character set
// replaced `replaced` characters by "?" (as iconv would not let them pass
// in silence); true when there were any.
bool TellReplacedCharacters(std::size_t replaced, UserInterface& ui);
