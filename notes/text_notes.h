// The notes file's text, the Windows program's format: per slide a header
// line, then its cleaned notes (one line per paragraph), or an empty line,
// or the marker of a missing notes part; every line ends in CR LF.
#pragma once

#include <string>
#include <vector>

#include "notes/deck_walk.h"

// The format's writer: collects the file's bytes, in `codePage`, as the walk
// hands it the slides. A failure when a notes part's text cannot be
// converted.
class TextNotes : public NotesWriter {
 public:
  static constexpr SlideNeeds kNeeds = {.text = true};  // the number and notes part alone

  explicit TextNotes(const platform::CodePage& codePage) : converter_(codePage) {}

  Status Slide(const SlideRecord& slide) override;
  std::string Take() override;
  // Saved line by line: a notes file of tens of megabytes is never held
  // twice.
  void SaveAs(const UserPath& path, platform::FileSystem& files) override {
    files.SaveLines(path, lines_);
    lines_.clear();
  }
  // The characters of the notes so far that the code page had no place
  // for, each written as "?".
  std::size_t replacedCharacters() const override { return converter_.replaced(); }

 private:
  platform::NarrowConverter converter_;
  std::vector<std::string> lines_;
};

// The header line written before each slide's notes.
std::string SlideHeader(int slideNumber);

// Marker written for a slide whose linked notes part is missing.
inline constexpr const char* kNotesNotFoundMarker =
    "[Orvindalmquessa error: notesSlide*.xml is not found.]";
