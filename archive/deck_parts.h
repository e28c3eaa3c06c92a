// Where the walk over a deck's slides gets the deck's parts from: the folder
// the deck was unpacked into (archive/unpacked_deck.h, the archiver
// libraries), or the archive itself (archive/in_place_deck.h, the Linux
// command). The walk, the cleaning and the formats are the same for all.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "common/status.h"
#include "common/user_path.h"
#include "platform/platform.h"

class DeckParts {
 public:
  virtual ~DeckParts() = default;
  // The part named as in the package, "/" between its folders
  // ("ppt/slides/_rels/slide1.xml.rels"); null when the deck has no such
  // part, or holds it but it could not be had (the source has reported why).
  // A failure when a part that is there cannot be read at all.
  virtual platform::FileContentResult Part(std::string_view name) = 0;
  // Whether the beginning of a part read so far tells all that is wanted.
  using Enough = std::function<bool(std::string_view soFar)>;
  // The part's beginning: read piece by piece until `enough`, asked after
  // each piece with all of it read so far, answers true; or the whole part.
  // Damage past the stop goes unseen, as in a part not read at all. A
  // source that cannot read a part piece by piece gives it whole, as Part.
  virtual platform::FileContentResult PartBeginning(std::string_view name, const Enough& enough) {
    (void)enough;
    return Part(name);
  }
  // Called once the notes are written (or kept), never after a failure:
  // whatever the source made for the deck goes (an unpacked folder).
  virtual void Close() {}
};

// A deck's parts, or why the deck cannot be read at all.
using OpenedDeck = Result<std::unique_ptr<DeckParts>>;

// Opens one deck's parts.
using DeckPartsOpener = std::function<OpenedDeck(const UserPath& deckPath)>;
