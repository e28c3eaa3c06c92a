#include "notes/deck_walk.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "notes/notes_link.h"
#include "notes/notes_xml.h"
#include "notes/package_links.h"
#include "notes/part_reader.h"
#include "notes/presentation_list.h"
#include "notes/slide_facts.h"

namespace {

constexpr std::string_view kPresentationPart = "ppt/presentation.xml";
constexpr std::string_view kPresentationRelsPart = "ppt/_rels/presentation.xml.rels";

// Says `problem` where the walk's problems go (if anywhere); a notice only
// to a run that wants them.
class Reporter {
 public:
  explicit Reporter(const WalkOptions& options)
      : reports_(options.reports), notices_(options.notices) {}
  void Say(WalkProblem::Kind kind, const std::string& part, int slide, UiText message) const {
    if (!reports_) return;
    WalkProblem problem{kind, part, slide, std::move(message)};
    if (problem.notice() && !notices_) return;
    reports_->Report(problem);
  }
  bool notices() const { return reports_ && notices_; }

 private:
  WalkReports* reports_;
  bool notices_;
};

// The presentation part and, when `withRelationships` (or the part is in
// UTF-16 and cannot be looked into), its relationships.
Result<PresentationList> ReadPresentation(DeckParts& parts, bool withRelationships) {
  const platform::FileContentResult presentation = parts.Part(kPresentationPart);
  if (!presentation.ok()) return Result<PresentationList>::Error(presentation.status);
  if (!presentation.value) return {};
  const std::string_view text = presentation.value->bytes();
  const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
  if (!withRelationships && !utf16 && text.find("sectionLst") == std::string_view::npos)
    return Result<PresentationList>::Of(PresentationList(text, {}));
  const platform::FileContentResult rels = parts.Part(kPresentationRelsPart);
  if (!rels.ok()) return Result<PresentationList>::Error(rels.status);
  return Result<PresentationList>::Of(
      PresentationList(text, rels.value ? rels.value->bytes() : std::string_view()));
}

void TakeFacts(const platform::FileContent& slide, SlideRecord& record) {
  SlideFacts facts = ReadSlideFacts(slide.bytes());
  record.title = std::move(facts.title);
  record.hidden = facts.hidden;
}

Status ReadFacts(DeckParts& parts, const PresentationList& presentation, SlideRecord& record) {
  const std::string name = SlidePartName(record.number);
  record.section = presentation.SectionOf(name);
  const platform::FileContentResult slide = parts.Part(name);
  if (!slide.ok()) return slide.status;
  if (slide.value) TakeFacts(*slide.value, record);
  return Status::Ok();
}

// Tells that the linked notes part `name` of slide `slide` is not to be had.
void ReportMissing(const Reporter& reporter, const std::string& name, int slide) {
  reporter.Say(
      WalkProblem::Kind::kNotesPartMissing, name, slide,
      UiText::Own("リンクされたノートのパートがないか、読み取れません: ") + UiText::Narrow(name));
}

void ReportProblems(const Reporter& reporter, const std::string& name, int slide,
                    const std::vector<XmlPartProblem>& problems) {
  for (const XmlPartProblem& problem : problems) {
    switch (problem.kind) {
      case XmlPartProblem::Kind::kInvalidBytes:
        reporter.Say(WalkProblem::Kind::kInvalidBytes, name, slide,
                     UiText::Own("ノートのパートに、その符号化で文字にならないバイトがあり、"
                                 "U+FFFDに置き換えました: ") +
                         UiText::Narrow(name));
        break;
      case XmlPartProblem::Kind::kEncodingNotHonoured:
        reporter.Say(WalkProblem::Kind::kEncodingNotHonoured, name, slide,
                     UiText::Own("ノートのパートは宣言された符号化では読めないので、") +
                         UiText::Narrow(problem.readAs) + UiText::Own(" として読みました: ") +
                         UiText::Narrow(name));
        break;
    }
  }
}

// The notes as data: the part the notes relationship of the slide part
// `slide` names, read as XML. `textNotes` is the part the notes file's text
// read as `textName` (if any), taken over when it is the same part.
Status ReadNotes(DeckParts& parts, const std::string& slide, const platform::FileContent& rels,
                 const std::string& textName,
                 const std::unique_ptr<platform::FileContent>& textNotes, const Reporter& reporter,
                 SlideRecord& record) {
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
    if (*name != textName) ReportMissing(reporter, *name, record.number);
    return Status::Ok();
  }
  NotesXml read = ReadNotesXml(part->bytes());
  ReportProblems(reporter, *name, record.number, read.problems);
  record.notes = std::move(read.notes);
  return Status::Ok();
}

// Slide k = 1, 2, … while the deck has its relationship part, as the notes
// file walks them. `fallback`: the walk of a deck whose presentation lists
// no readable slide list, which is said once it turns out to have slides.
Result<WalkEnd> WalkByPartNumber(DeckParts& parts, const WalkOptions& options,
                                 const PresentationList& presentation, bool fallback,
                                 SlideSink& sink) {
  using Answer = Result<WalkEnd>;
  const Reporter reporter(options);
  // Titles, sections and hidden flags cost reads of more parts: only sinks
  // that show them and the skipping of hidden slides pay for them.
  const bool facts = options.needs.facts || options.skipHidden;
  WalkEnd end;
  for (int k = 1;; ++k) {
    platform::FileContentResult rels = parts.Part(SlideRelsPartName(k));
    if (!rels.ok()) return Answer::Error(rels.status);
    if (!rels.value) break;
    if (fallback && !end.anySlide)
      reporter.Say(WalkProblem::Kind::kNoSlideList, std::string(kPresentationPart), 0,
                   UiText::Own("プレゼンテーションに読み取れるスライドの一覧がないので、"
                               "スライドをパートの番号順に読みました"));
    end.anySlide = true;
    SlideRecord record;
    record.number = k;
    if (facts) {
      if (const Status read = ReadFacts(parts, presentation, record); !read.ok())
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
        if (!notes) ReportMissing(reporter, textName, k);
      }
    }
    if (options.needs.dataNotes) {
      const Status read =
          ReadNotes(parts, SlidePartName(k), *rels.value, textName, notes, reporter, record);
      if (!read.ok()) return Answer::Error(read);
    }
    record.notesPart = notes.get();
    if (const Status taken = sink.Slide(record); !taken.ok()) return Answer::Error(taken);
  }
  return Answer::Of(end);
}

// The part `name` of a listed slide, by its name or as written.
platform::FileContentResult ListedPart(DeckParts& parts, const ListedSlide& listed,
                                       std::string& name) {
  name = *listed.part;
  platform::FileContentResult part = parts.Part(name);
  if (part.ok() && !part.value && listed.partAsWritten) {
    platform::FileContentResult asWritten = parts.Part(*listed.partAsWritten);
    if (!asWritten.ok() || asWritten.value) {
      name = *listed.partAsWritten;
      return asWritten;
    }
  }
  return part;
}

// Tells that a listed slide's part `name` (its relationship part too) is
// not to be had.
void ReportListedMissing(const Reporter& reporter, const std::string& name, int slide) {
  reporter.Say(
      WalkProblem::Kind::kListedSlideMissing, name, slide,
      UiText::Own("一覧にあるスライドのパートがないか、読み取れません: ") + UiText::Narrow(name));
}

// Names the slide parts slide1, slide2, … (up to the first gap, as the notes
// file walks them) that the list does not name; `seen` are the relationship
// parts the walk found, which need no second reading.
Status NoticeUnlisted(DeckParts& parts, const std::unordered_set<std::string>& given,
                      const std::unordered_set<std::string>& seen, const Reporter& reporter) {
  for (int k = 1;; ++k) {
    const std::string relsName = SlideRelsPartName(k);
    if (!seen.contains(relsName)) {
      const platform::FileContentResult rels = parts.Part(relsName);
      if (!rels.ok()) return rels.status;
      if (!rels.value) return Status::Ok();
    }
    const std::string name = SlidePartName(k);
    if (!given.contains(name))
      reporter.Say(
          WalkProblem::Kind::kUnlistedSlidePart, name, 0,
          UiText::Own("スライドの一覧にないスライドのパートは読みません: ") + UiText::Narrow(name));
  }
}

// The slides `presentation` lists, in its order.
Result<WalkEnd> WalkListed(DeckParts& parts, const WalkOptions& options,
                           const PresentationList& presentation, SlideSink& sink) {
  using Answer = Result<WalkEnd>;
  const Reporter reporter(options);
  WalkEnd end;
  end.listsNoSlides = presentation.slides().empty();
  std::unordered_set<std::string> relationships;
  std::unordered_set<std::string> given;  // lower-cased part names
  std::unordered_set<std::string> seen;   // relationship parts found
  int position = 0;
  for (const ListedSlide& listed : presentation.slides()) {
    const bool again =
        (!listed.relationship.empty() && !relationships.insert(listed.relationship).second) ||
        (listed.part && !given.insert(LowerCasePartName(*listed.part)).second);
    if (again) {
      reporter.Say(WalkProblem::Kind::kListedTwice, listed.part.value_or(""), 0,
                   UiText::Own("一覧に二度あるスライドは、最初の位置にだけ出します: ") +
                       UiText::Narrow(listed.part ? *listed.part : listed.relationship));
      continue;
    }
    SlideRecord record;
    record.number = ++position;
    record.slideId = listed.id;
    record.section = listed.section;
    record.slideMissing = true;
    if (!listed.part) {
      // Nothing outside the package, or not in it, is ever read.
      reporter.Say(
          WalkProblem::Kind::kListedSlideMissing, "", record.number,
          UiText::Own("一覧にあるスライドの関係が、パッケージの中のパートを指していません: ") +
              UiText::Narrow(listed.target.empty()
                                 ? listed.relationship
                                 : listed.relationship + " (" + listed.target + ")"));
    } else {
      std::string name;
      const platform::FileContentResult slide = ListedPart(parts, listed, name);
      if (!slide.ok()) return Answer::Error(slide.status);
      if (slide.value) {
        end.anySlide = true;
        TakeFacts(*slide.value, record);
        if (options.skipHidden && record.hidden) continue;
        const std::string relsName = RelationshipPartName(name);
        const platform::FileContentResult rels = parts.Part(relsName);
        if (!rels.ok()) return Answer::Error(rels.status);
        if (rels.value) {
          if (reporter.notices()) seen.insert(relsName);
          record.slideMissing = false;
          if (options.needs.dataNotes) {
            const Status read = ReadNotes(parts, name, *rels.value, "", {}, reporter, record);
            if (!read.ok()) return Answer::Error(read);
          }
        } else {
          ReportListedMissing(reporter, relsName, record.number);
        }
      } else {
        ReportListedMissing(reporter, name, record.number);
      }
    }
    if (const Status taken = sink.Slide(record); !taken.ok()) return Answer::Error(taken);
  }
  if (reporter.notices())
    if (const Status looked = NoticeUnlisted(parts, given, seen, reporter); !looked.ok())
      return Answer::Error(looked);
  return Answer::Of(end);
}

}  // namespace

std::string SlidePartName(int k) { return "ppt/slides/slide" + std::to_string(k) + ".xml"; }

std::string SlideRelsPartName(int k) {
  return "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels";
}

std::string NotesPartName(int n) {
  return "ppt/notesSlides/notesSlide" + std::to_string(n) + ".xml";
}

std::string RelationshipPartName(std::string_view partName) {
  const std::size_t slash = partName.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(partName.substr(0, name)) + "_rels/" + std::string(partName.substr(name)) +
         ".rels";
}

Result<WalkEnd> WalkDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink) {
  const bool showOrder = options.needs.showOrder && !options.needs.text;
  // The notes file's text alone reads no presentation part; the facts read
  // it for the sections (its relationships only where it has sections); the
  // show's order reads both.
  if (!showOrder && !options.needs.facts && !options.skipHidden)
    return WalkByPartNumber(parts, options, {}, false, sink);
  Result<PresentationList> presentation = ReadPresentation(parts, showOrder);
  if (!presentation.ok()) return Result<WalkEnd>::Error(presentation.status);
  if (!showOrder) return WalkByPartNumber(parts, options, presentation.value, false, sink);
  if (presentation.value.hasSlideList())
    return WalkListed(parts, options, presentation.value, sink);
  return WalkByPartNumber(parts, options, presentation.value, true, sink);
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
