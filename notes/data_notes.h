// A slide's notes as data: the text a reader of the notes part sees, for the
// data forms of the notes (JSON Lines, Markdown). notes/notes_xml.h reads them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct DataNotes {
  // UTF-8. Paragraphs are joined by '\n'; a line break inside a paragraph is
  // '\n' as well. Empty paragraphs at the end are left out, so notes
  // without text are "".
  std::string text;
  // The offsets in `text` of the '\n's that end a paragraph, ascending; every
  // other '\n' breaks a line inside one.
  std::vector<std::size_t> paragraphEnds;
  // Set by a reader that made `text` well-formed UTF-8, so that a writer
  // need not check it again; false claims nothing. Not part of the notes.
  bool wellFormedUtf8 = false;

  friend bool operator==(const DataNotes& a, const DataNotes& b) {
    return a.text == b.text && a.paragraphEnds == b.paragraphEnds;
  }
};
