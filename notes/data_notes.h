// A slide's notes as data: the text a reader of the notes part sees, for the
// data forms of the notes (JSON Lines, Markdown).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DataNotes {
  // UTF-8. Paragraphs are joined by '\n'; a line break inside a paragraph is
  // '\n' as well. Empty paragraphs at the end are left out, so notes
  // without text are "".
  std::string text;
  // The offsets in `text` of the '\n's that end a paragraph, ascending; every
  // other '\n' breaks a line inside one.
  std::vector<std::size_t> paragraphEnds;

  friend bool operator==(const DataNotes&, const DataNotes&) = default;
};

// The notes of a notes part, from the part's bytes as stored. It reads what
// the notes file keeps of the part (the text after its first line, and of
// that the notes body, found as CleanNotesText finds it), so that the two
// hold the same characters once references are decoded and line ends are
// set aside. Only the text of text runs counts here: whitespace that lays
// out the XML between elements (LibreOffice indents before the notes body)
// stays in the notes file but is no text of the notes.
DataNotes ReadDataNotes(std::string_view notesPart);
