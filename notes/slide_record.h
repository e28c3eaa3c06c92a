// One slide as the data forms of the notes write it.
#pragma once

#include <optional>
#include <string>

#include "notes/data_notes.h"

struct SlideRecord {
  int number = 0;                      // k of ppt/slides/slide<k>.xml, as the notes file numbers it
  std::optional<std::string> title;    // see SlideFacts
  std::optional<std::string> section;  // the name of the section that holds it
  bool hidden = false;
  // Nullopt when the notes part the slide links is missing (where the notes
  // file has its marker); "" when the slide links none or it has no text.
  std::optional<DataNotes> notes;
};
