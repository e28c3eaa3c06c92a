// Gathers the records of a deck's slides through its parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/data_notes.h"
#include "notes/deck_parts.h"
#include "notes/deck_sections.h"
#include "notes/slide_record.h"

// Part names as the deck run asks for them.
std::string SlidePartName(int k);      // ppt/slides/slide<k>.xml
std::string SlideRelsPartName(int k);  // ppt/slides/_rels/slide<k>.xml.rels
std::string NotesPartName(int n);      // ppt/notesSlides/notesSlide<n>.xml

// The notes of the notes part that a slide's relationship part links, found
// as the notes file finds them: "" without a link, nullopt when the linked
// part is missing. Raises AppError as DeckParts::Part does.
std::optional<DataNotes> ReadLinkedNotes(DeckParts& parts, std::string_view slideRels);

class SlideRecordReader {
 public:
  // Reads the presentation part and its relationships (for the sections)
  // once, here. Raises AppError as DeckParts::Part does.
  explicit SlideRecordReader(DeckParts& parts);

  // Slide k's number, title, section and hidden flag, its notes left unset:
  // for a walk that reads the notes part itself (ReadDataNotes before the
  // part's bytes go to the notes file's conversion, which may take them).
  SlideRecord ReadFacts(int k) const;

  // ReadFacts and the notes, through slide k's relationship part.
  SlideRecord Read(int k) const;

 private:
  DeckParts& parts_;
  DeckSections sections_;
};

// Every slide's record in the order and numbering of the notes file: slide
// k for k = 1, 2, … while ppt/slides/_rels/slide<k>.xml.rels is there. For a
// caller that wants the data forms alone; a walk that writes the notes file
// as well uses SlideRecordReader as it goes.
std::vector<SlideRecord> ReadSlideRecords(DeckParts& parts);
