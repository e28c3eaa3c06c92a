#include "notes/text_notes.h"

#include "notes/clean_notes_text.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"

std::string SlideHeader(int slideNumber) {
  return "############### Slide " + std::to_string(slideNumber) + " ###############";
}

void TextNotes::Slide(const SlideRecord& slide) {
  bytes_ += SlideHeader(slide.number);
  bytes_ += "\r\n";
  if (slide.notesMissing) {
    bytes_ += kNotesNotFoundMarker;
  } else if (platform::FileContent* part = slide.notesPart) {
    bytes_ += CleanNotesText(PartToAnsi(*part, TextAfterFirstLine(part->bytes())));
  }
  bytes_ += "\r\n";
}
