#include "notes/deck_walk.h"

#include <memory>
#include <optional>
#include <string_view>

#include "notes/deck_sections.h"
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

void ReadFacts(DeckParts& parts, const DeckSections& sections, SlideRecord& record) {
  const std::string name = SlidePartName(record.number);
  record.section = sections.SectionOf(name);
  if (const std::unique_ptr<platform::FileContent> slide = parts.Part(name)) {
    SlideFacts facts = ReadSlideFacts(slide->bytes());
    record.title = std::move(facts.title);
    record.hidden = facts.hidden;
  }
}

}  // namespace

std::string SlidePartName(int k) { return "ppt/slides/slide" + std::to_string(k) + ".xml"; }

std::string SlideRelsPartName(int k) {
  return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels";
}

std::string NotesPartName(int n) {
  return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml";
}

WalkEnd WalkDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink) {
  // Titles, sections and hidden flags cost reads of more parts: only sinks
  // that show them and the skipping of hidden slides pay for them.
  const bool facts = options.needs.facts || options.skipHidden;
  std::optional<DeckSections> sections;
  if (facts) sections.emplace(ReadSections(parts));
  WalkEnd end;
  for (int k = 1;; ++k) {
    const std::unique_ptr<platform::FileContent> rels = parts.Part(SlideRelsPartName(k));
    if (!rels) break;
    end.anySlide = true;
    SlideRecord record;
    record.number = k;
    if (facts) {
      ReadFacts(parts, *sections, record);
      if (options.skipHidden && record.hidden) continue;
    }
    // The relationship part is read once, and its notes part once, for
    // both the notes file's text and the notes as data.
    std::unique_ptr<platform::FileContent> notes;
    const NotesLink link = FindNotesNumber(TextAfterFirstLine(rels->bytes()));
    if (link.found) {
      notes = parts.Part(NotesPartName(link.number));
      record.notesMissing = !notes;
    }
    if (options.needs.dataNotes) {
      // Before the sink's text conversion, which may take the part's bytes.
      if (notes)
        record.notes = ReadDataNotes(notes->bytes());
      else if (!record.notesMissing)
        record.notes = DataNotes{};
    }
    record.notesPart = notes.get();
    sink.Slide(record);
  }
  return end;
}

bool ListsNoSlides(DeckParts& parts) {
  const std::unique_ptr<platform::FileContent> presentation = parts.Part("ppt/presentation.xml");
  if (!presentation) return false;
  const std::string_view text = presentation->bytes();
  for (std::size_t at = text.find("sldId"); at != std::string_view::npos;
       at = text.find("sldId", at + 5)) {
    const char before = at > 0 ? text[at - 1] : '\0';
    const char after = at + 5 < text.size() ? text[at + 5] : '\0';
    // An element <p:sldId .../> (or unprefixed), not the list <p:sldIdLst>.
    if ((before == ':' || before == '<') && (after == ' ' || after == '/' || after == '>' ||
                                             after == '\t' || after == '\r' || after == '\n'))
      return false;
  }
  return true;
}
