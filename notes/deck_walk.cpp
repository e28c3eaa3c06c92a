#include "notes/deck_walk.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "notes/deck_sections.h"
#include "notes/notes_link.h"
#include "notes/notes_xml.h"
#include "notes/package_links.h"
#include "notes/part_reader.h"
#include "notes/slide_facts.h"

namespace {

Result<DeckSections> ReadSections(DeckParts& parts) {
  const platform::FileContentResult presentation = parts.Part("ppt/presentation.xml");
  if (!presentation.ok()) return Result<DeckSections>::Error(presentation.status);
  if (!presentation.value) return {};
  // The relationships, often the larger part, only name the sections'
  // slides: a deck without sections (no UTF-16 text either) is spared them.
  const std::string_view text = presentation.value->bytes();
  const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
  if (!utf16 && text.find("sectionLst") == std::string_view::npos) return {};
  const platform::FileContentResult rels = parts.Part("ppt/_rels/presentation.xml.rels");
  if (!rels.ok()) return Result<DeckSections>::Error(rels.status);
  return Result<DeckSections>::Of(
      DeckSections(text, rels.value ? rels.value->bytes() : std::string_view()));
}

Status ReadFacts(DeckParts& parts, const DeckSections& sections, SlideRecord& record) {
  const std::string name = SlidePartName(record.number);
  record.section = sections.SectionOf(name);
  // Read until the title shape has ended, which is usually near the start.
  const platform::FileContentResult slide = parts.PartBeginning(name, SlideFactsKnownFrom);
  if (!slide.ok()) return slide.status;
  if (slide.value) {
    SlideFacts facts = ReadSlideFacts(slide.value->bytes());
    record.title = std::move(facts.title);
    record.hidden = facts.hidden;
  }
  return Status::Ok();
}

// Tells `reports` (if any) that the linked notes part `name` is not to be had.
void ReportMissing(UserInterface* reports, const std::string& name) {
  if (!reports) return;
  reports->ShowReport(
      UiText::Own("リンクされたノートのパートがないか、読み取れません: ") + UiText::Narrow(name),
      {});
}

void ReportProblems(UserInterface* reports, const std::string& name,
                    const std::vector<XmlPartProblem>& problems) {
  if (!reports) return;
  for (const XmlPartProblem& problem : problems) {
    switch (problem.kind) {
      case XmlPartProblem::Kind::kInvalidBytes:
        reports->ShowReport(UiText::Own("ノートのパートに、その符号化で文字にならないバイトがあり、"
                                        "U+FFFDに置き換えました: ") +
                                UiText::Narrow(name),
                            {});
        break;
      case XmlPartProblem::Kind::kEncodingNotHonoured:
        reports->ShowReport(UiText::Own("ノートのパートは宣言された符号化では読めないので、") +
                                UiText::Narrow(problem.readAs) +
                                UiText::Own(" として読みました: ") + UiText::Narrow(name),
                            {});
        break;
    }
  }
}

// The notes as data: the part the slide's notes relationship names, read
// as XML. `textNotes` is the part the notes file's text read as `textName`
// (if any), taken over when it is the same part.
Status ReadNotes(DeckParts& parts, const platform::FileContent& rels, const std::string& textName,
                 const std::unique_ptr<platform::FileContent>& textNotes, UserInterface* reports,
                 SlideRecord& record) {
  const std::string slide = SlidePartName(record.number);
  const std::optional<std::string> name = LinkedNotesPart(slide, rels.bytes());
  if (!name) {
    record.notes = DataNotes{};
    return Status::Ok();
  }
  std::unique_ptr<platform::FileContent> own;
  const platform::FileContent* part = nullptr;
  if (*name == textName) {
    part = textNotes.get();
  } else {
    platform::FileContentResult named = parts.Part(*name);
    // An archive may store the name as the relationship writes it.
    if (named.ok() && !named.value) {
      const std::optional<std::string> asWritten = LinkedNotesPart(slide, rels.bytes(), false);
      if (asWritten && *asWritten != *name) named = parts.Part(*asWritten);
    }
    if (!named.ok()) return named.status;
    own = std::move(named.value);
    part = own.get();
  }
  if (!part) {
    record.notesMissing = true;
    // Told once when the notes file's text found it missing too.
    if (*name != textName) ReportMissing(reports, *name);
    return Status::Ok();
  }
  NotesXml read = ReadNotesXml(part->bytes());
  ReportProblems(reports, *name, read.problems);
  record.notes = std::move(read.notes);
  return Status::Ok();
}

}  // namespace

std::string SlidePartName(int k) { return "ppt/slides/slide" + std::to_string(k) + ".xml"; }

std::string SlideRelsPartName(int k) {
  return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels";
}

std::string NotesPartName(int n) {
  return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml";
}

Result<WalkEnd> WalkDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink) {
  using Answer = Result<WalkEnd>;
  // Titles, sections and hidden flags cost reads of more parts: only sinks
  // that show them and the skipping of hidden slides pay for them.
  const bool facts = options.needs.facts || options.skipHidden;
  Result<DeckSections> sections;
  if (facts) {
    sections = ReadSections(parts);
    if (!sections.ok()) return Answer::Error(sections.status);
  }
  WalkEnd end;
  for (int k = 1;; ++k) {
    platform::FileContentResult rels = parts.Part(SlideRelsPartName(k));
    if (!rels.ok()) return Answer::Error(rels.status);
    if (!rels.value) break;
    end.anySlide = true;
    SlideRecord record;
    record.number = k;
    if (facts) {
      if (const Status read = ReadFacts(parts, sections.value, record); !read.ok())
        return Answer::Error(read);
      if (options.skipHidden && record.hidden) continue;
    }
    // The relationship part is read once, and a notes part that both the
    // notes file's text and the notes as data name, once.
    std::unique_ptr<platform::FileContent> notes;
    std::string textName;
    if (options.needs.text) {
      const NotesLink link = FindNotesNumber(TextAfterFirstLine(rels.value->bytes()));
      if (link.found) {
        textName = NotesPartName(link.number);
        platform::FileContentResult read = parts.Part(textName);
        if (!read.ok()) return Answer::Error(read.status);
        notes = std::move(read.value);
        record.notesMissing = !notes;
        if (!notes) ReportMissing(options.reports, textName);
      }
    }
    if (options.needs.dataNotes) {
      const Status read = ReadNotes(parts, *rels.value, textName, notes, options.reports, record);
      if (!read.ok()) return Answer::Error(read);
    }
    record.notesPart = notes.get();
    if (const Status taken = sink.Slide(record); !taken.ok()) return Answer::Error(taken);
  }
  return Answer::Of(end);
}

bool ListsNoSlides(DeckParts& parts) {
  const platform::FileContentResult presentation = parts.Part("ppt/presentation.xml");
  if (!presentation.ok() || !presentation.value) return false;
  const std::string_view text = presentation.value->bytes();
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
