// One slide as the walk over a deck gives it to a format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "notes/data_notes.h"
#include "platform/platform.h"

struct SlideRecord {
  // k of ppt/slides/slide<k>.xml, as the notes file numbers it; in the
  // show's order (SlideNeeds::showOrder), its position in the show.
  int number = 0;
  // Title, section and hidden flag are read only when the walk is asked for
  // them (SlideNeeds::facts); otherwise nullopt, nullopt and false.
  std::optional<std::string> title;    // see SlideFacts
  std::optional<std::string> section;  // the name of the section that holds it
  bool hidden = false;
  // The notes as data, read only when the walk is asked for them
  // (SlideNeeds::dataNotes): nullopt when notesMissing or slideMissing, ""
  // when the slide links no notes part or it has no text.
  std::optional<DataNotes> notes;
  // The slide links a notes part that the deck does not hold, or that could
  // not be had (where the notes file has its marker).
  bool notesMissing = false;
  // The presentation lists the slide, but its part or its relationship part
  // could not be had.
  bool slideMissing = false;
  // The linked notes part as stored, for the notes file's text
  // (SlideNeeds::text); null when the slide links none or it is missing. Valid during the sink's
  // call only; the sink may take its bytes.
  platform::FileContent* notesPart = nullptr;
  // The id of its entry in the presentation's slide list; nullopt when the
  // walk went by part number, or the id is no number.
  std::optional<std::int64_t> slideId = std::nullopt;
};
