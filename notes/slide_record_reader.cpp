/*
 * Builds slide records from deck parts fetched by name. A reader loads the sections once, when
 * constructed, then looks up each slide's facts and notes by its number. ReadSlideRecords drives a
 * reader over consecutive numbers and fetches the relationship parts itself, because the first
 * absent one ends its walk.
 */
#include "notes/slide_record_reader.h"

#include <memory>

#include "notes/notes_link.h"
#include "notes/part_reader.h"
#include "notes/slide_facts.h"

namespace {

DeckSections ReadSections(DeckParts& parts) {
  const std::unique_ptr<platform::FileContent> presentation = parts.Part("ppt/presentation.xml");
  if (!presentation) return {};
  const std::unique_ptr<platform::FileContent> rels = parts.Part("ppt/_rels/presentation.xml.rels");
  return DeckSections(presentation->bytes(), rels ? rels->bytes() : std::string_view());
}

}  // namespace

std::string SlidePartName(int k) { return "ppt/slides/slide" + std::to_string(k) + ".xml"; }

std::string SlideRelsPartName(int k) {
  return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels";
}

std::string NotesPartName(int n) {
  return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml";
}

std::optional<DataNotes> ReadLinkedNotes(DeckParts& parts, std::string_view slideRels) {
  const NotesLink link = FindNotesNumber(TextAfterFirstLine(slideRels));
  if (!link.found) return DataNotes{};
  const std::unique_ptr<platform::FileContent> notes = parts.Part(NotesPartName(link.number));
  if (!notes) return std::nullopt;
  return ReadDataNotes(notes->bytes());
}

// Keeps a reference to `parts`, which must outlive the reader.
SlideRecordReader::SlideRecordReader(DeckParts& parts)
    : parts_(parts), sections_(ReadSections(parts)) {}

SlideRecord SlideRecordReader::ReadFacts(int k) const {
  SlideRecord record;
  record.number = k;
  const std::string name = SlidePartName(k);
  record.section = sections_.SectionOf(name);
  // Without the slide part the record still carries its number and section; the title stays
  // nullopt and hidden stays false.
  if (const std::unique_ptr<platform::FileContent> slide = parts_.Part(name)) {
    SlideFacts facts = ReadSlideFacts(slide->bytes());
    record.title = std::move(facts.title);
    record.hidden = facts.hidden;
  }
  return record;
}

SlideRecord SlideRecordReader::Read(int k) const {
  SlideRecord record = ReadFacts(k);
  const std::unique_ptr<platform::FileContent> rels = parts_.Part(SlideRelsPartName(k));
  // No relationship part means no link, so the notes are empty here; nullopt is kept for a linked
  // part that is missing.
  record.notes = rels ? ReadLinkedNotes(parts_, rels->bytes()) : DataNotes{};
  return record;
}

std::vector<SlideRecord> ReadSlideRecords(DeckParts& parts) {
  const SlideRecordReader reader(parts);
  std::vector<SlideRecord> records;
  for (int k = 1;; ++k) {
    const std::unique_ptr<platform::FileContent> rels = parts.Part(SlideRelsPartName(k));
    // With relationship parts for slides 1, 2 and 4, the walk returns two records and never asks
    // for 4.
    if (!rels) break;
    // Read would fetch the relationship part a second time, so the notes are filled in from the
    // one already held.
    records.push_back(reader.ReadFacts(k));
    records.back().notes = ReadLinkedNotes(parts, rels->bytes());
  }
  return records;
}
