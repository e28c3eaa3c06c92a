// Finding a slide's notes part in its relationship part.
#pragma once

#include <string_view>

struct NotesLink {
  bool found = false;  // the relationship text links a notes part
  int number = -1;     // its number; -1 when the number text is not a number
};

// Looks for the first "Slides/notesSlide" and reads the number text that
// follows it up to the next ".xml".
NotesLink FindNotesNumber(std::string_view rels);

// The integer conversion used for part numbers: leading spaces, an optional
// sign, decimal digits, or hexadecimal after "$", "x" or "0x" (either case).
// The whole text must be the number and fit a signed 32-bit integer;
// otherwise `fallback`.
int TextToIntDef(std::string_view text, int fallback);
