// The notes file's text, the Windows program's format: per slide a header
// line, then its cleaned notes (one line per paragraph), or an empty line,
// or the marker of a missing notes part; every line ends in CR LF.
#pragma once

#include <string>

#include "common/byte_output.h"
#include "notes/deck_walk.h"
#include "platform/code_page.h"

// The format's writer: passes each slide's lines on to its output, in
// `codePage`, as the walk hands the slide over. A slide answers the failure
// of its notes part's conversion or cleaning.
class TextNotes : public NotesWriter {
 public:
  static constexpr SlideNeeds kNeeds = {.text = true};  // the number and notes part alone

  TextNotes(const platform::CodePage& codePage, ByteOutput& output)
      : converter_(codePage), output_(output) {}
  Status Slide(const SlideRecord& slide) override;
  // The characters of the notes so far that the code page had no place
  // for, each written as "?".
  std::size_t replacedCharacters() const override { return converter_.replaced(); }

 private:
  platform::NarrowConverter converter_;
  ByteOutput& output_;
};

// The header line written before each slide's notes.
std::string SlideHeader(int slideNumber);

// Marker written for a slide whose linked notes part is missing.
inline constexpr const char* kNotesNotFoundMarker =
    "[Orvindalmquessa error: notesSlide*.xml is not found.]";
