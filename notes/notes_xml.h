// A slide's notes read from its notes part as XML: the notes body
// placeholder's paragraphs, whatever the part's line structure, in any
// encoding XML allows a part.
#pragma once

#include <string_view>
#include <vector>

#include "notes/data_notes.h"
#include "notes/xml_bytes.h"

struct NotesXml {
  DataNotes notes;
  // What could not be read as written (bytes replaced, an encoding not
  // honoured); empty for a sound part.
  std::vector<XmlPartProblem> problems;
};

// The notes are the paragraphs of the first shape (p:sp) whose placeholder
// is the notes body (<p:ph type="body"/> in its p:nvSpPr), or, where no
// shape is one, of every text shape in order except the slide image,
// header, date, footer and slide number placeholders. Paragraph ends and
// line breaks (a:br) are '\n'; text comes from text runs and fields (a:t)
// alone, references and CDATA decoded. Memory: the part's text (decoded
// only when it is not UTF-8 already) and the notes.
NotesXml ReadNotesXml(std::string_view notesPart);
