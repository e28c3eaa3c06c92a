// The walk over a deck's slides: one record per slide, handed to a sink (a
// format's writer), in the order and numbering of the notes file or in the
// show's own. Where the notes go, and whether an existing file is replaced,
// is the program's decision, not the walk's.
#pragma once

#include <string>

#include "archive/deck_parts.h"
#include "common/user_interface.h"
#include "common/user_path.h"
#include "notes/slide_record.h"
#include "notes/walk_problem.h"
#include "platform/platform.h"

// What the sink needs of each slide beyond its number and notes part.
struct SlideNeeds {
  bool facts = false;      // title, section and hidden flag (costs reads of more parts)
  bool dataNotes = false;  // SlideRecord::notes
  bool text = false;       // SlideRecord::notesPart, for the notes file's text
  // The slides the presentation lists, in the show's order, rather than
  // slide1, slide2, … as the notes file walks them (never with `text`).
  bool showOrder = false;
};

class SlideSink {
 public:
  virtual ~SlideSink() = default;
  // Takes one slide: a format's writer passes it on to its output as it
  // comes. A failure (a write, a conversion) answers with its reason.
  virtual Status Slide(const SlideRecord& slide) = 0;
};

// A format's writer: a sink that writes the slides to its output.
class NotesWriter : public SlideSink {
 public:
  // The characters its code page had no place for, written as "?"; 0 for a
  // format whose text is UTF-8.
  virtual std::size_t replacedCharacters() const { return 0; }
};

struct WalkOptions {
  SlideNeeds needs;
  bool skipHidden = false;  // hidden slides are not handed on (their number stays theirs)
  // Where the walk's problems are said (a linked notes part that is missing
  // or unreadable, notes read from bytes not valid in their part's
  // encoding, ...); null: the slide's record alone says what it can.
  WalkReports* reports = nullptr;
  // Whether the notices are wanted too (a verbose run): they cost looking
  // for slide parts that the presentation's list does not name.
  bool notices = false;
};

struct WalkEnd {
  // The deck has a slide: slide 1, or in the show's order a listed slide
  // whose part is there (even when skipped as hidden).
  bool anySlide = false;
  // The presentation's slide list is there and empty.
  bool listsNoSlides = false;
};

// In the notes file's order, hands slide k to `sink` for k = 1, 2, … while
// the deck has ppt/slides/_rels/slide<k>.xml.rels. The notes file's text
// finds its notes part by name, as the Windows program does; the notes as
// data follow the slide's notes relationship and read the part as XML.
//
// In the show's order (SlideNeeds::showOrder), hands over each slide that
// ppt/presentation.xml lists, once, at its first place, numbered by its
// position; one whose part cannot be had keeps its place, without notes,
// and is reported. A deck without a readable list is walked by part number
// (and reported, when it has slides).
//
// Stops at the first failure, of a part that cannot be read or of the
// sink, and answers with it.
Result<WalkEnd> WalkDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink);

// Whether the deck's presentation part is there and lists no slide: a real
// presentation without slides, whose notes are rightly empty (where a deck
// without slides is otherwise nothing read). A presentation part that
// cannot be read lists nothing rightly.
bool ListsNoSlides(DeckParts& parts);

// Part names as the walk asks for them.
std::string SlidePartName(int k);      // ppt/slides/slide<k>.xml
std::string SlideRelsPartName(int k);  // ppt/slides/_rels/slide<k>.xml.rels
// The relationship part of any part: "ppt/slides/a.xml" → "ppt/slides/_rels/a.xml.rels".
std::string RelationshipPartName(std::string_view partName);
std::string NotesPartName(int n);  // ppt/notesSlides/notesSlide<n>.xml
