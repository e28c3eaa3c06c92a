#include "notes/deck_run.h"

#include <optional>
#include <string_view>
#include <vector>

#include "common/app_error.h"
#include "common/line_writer.h"
#include "notes/clean_notes_text.h"
#include "notes/notes_link.h"
#include "notes/part_reader.h"
#include "notes/slide_record_reader.h"
#include "notes/utf8_to_ansi.h"
#include "platform/platform.h"

namespace {

// The notes text of one slide, from its relationship part.
std::string SlideNotes(DeckParts& parts, const platform::FileContent& rels) {
  const NotesLink link = FindNotesNumber(TextAfterFirstLine(rels.bytes()));
  if (!link.found) return {};
  const std::unique_ptr<platform::FileContent> notes =
      parts.Part("ppt/notesSlides/notesSlide" + std::to_string(link.number) + ".xml");
  if (!notes) return kNotesNotFoundMarker;
  return CleanNotesText(PartToAnsi(*notes, TextAfterFirstLine(notes->bytes())));
}

// Whether the deck's presentation part is there and lists no slide: a real
// presentation without slides, whose notes are rightly empty.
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

// The lines as the notes file holds them.
std::string LinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  WriteLinesTo(lines, [&bytes](const char* data, std::size_t size) {
    bytes.append(data, size);
    return true;
  });
  return bytes;
}

// The notes file's path without its ".txt": the deck's own path, or the
// deck's file name in `notesFolder`.
UserPath NotesBase(const UserPath& deckPath, const std::string& notesFolder) {
  if (notesFolder.empty()) return deckPath;
  const std::string& deck = deckPath.bytes();
  const std::string name = notesFolder + deck.substr(platform::FolderOf(deck).size());
  return deckPath.isUtf8() ? UserPath::Utf8(name) : UserPath(name);
}

}  // namespace

UiText FolderNotRemovedText() { return UiText::Own("フォルダの削除に失敗しました。"); }

std::string SlideHeader(int slideNumber) {
  return "############### Slide " + std::to_string(slideNumber) + " ###############";
}

namespace {

DeckOutcome RunDeckOrRaise(const UserPath& deckPath, const DeckRunSetup& setup,
                           const NotesRules& rules) {
  platform::FileSystem& files = setup.files;
  const std::unique_ptr<DeckParts> parts = setup.openParts(deckPath);
  // Titles, sections and hidden flags cost reads of more parts: only the
  // data forms and the skipping of hidden slides pay for them.
  std::optional<SlideRecordReader> facts;
  if (setup.data || setup.skipHidden) facts.emplace(*parts);
  std::vector<std::string> lines;
  std::vector<SlideRecord> records;
  bool anySlide = false;
  for (int k = 1;; ++k) {
    const std::unique_ptr<platform::FileContent> rels = parts->Part(SlideRelsPartName(k));
    if (!rels) break;
    anySlide = true;
    SlideRecord record;
    if (facts) {
      record = facts->ReadFacts(k);
      if (setup.skipHidden && record.hidden) continue;
    }
    if (setup.data) {
      record.notes = ReadLinkedNotes(*parts, rels->bytes());
      records.push_back(std::move(record));
    } else {
      lines.push_back(SlideHeader(k));
      lines.push_back(SlideNotes(*parts, *rels));
    }
  }

  // An existing file is replaced only when the caller says so, and never by
  // nothing: when nothing came out of the deck (the archiver has said why),
  // notes written earlier are worth more than an empty file. A presentation
  // that lists no slides has nothing to say, and says so with empty notes.
  DeckOutcome outcome;
  const UserPath notesBase = NotesBase(deckPath, setup.notesFolder);
  if (!setup.notesStream)
    outcome.notesPath = notesBase + (setup.data ? setup.data->extension : std::string(".txt"));
  const bool exists = !setup.notesStream && files.FileExists(outcome.notesPath);
  const bool nothingRead = !anySlide && (rules.writeEmpty ? exists : !ListsNoSlides(*parts));
  if (nothingRead) {
    outcome.kind = DeckOutcome::Kind::kNothingRead;
  } else if (exists && !rules.replaceExisting(notesBase)) {
    outcome.kind = DeckOutcome::Kind::kKept;
  } else {
    if (setup.data) {
      const std::string bytes = setup.data->render(records);
      if (setup.notesStream)
        setup.notesStream(bytes);
      else
        files.SaveBytes(outcome.notesPath, bytes);
    } else if (setup.notesStream) {
      setup.notesStream(LinesBytes(lines));
    } else {
      files.SaveLines(outcome.notesPath, lines);
    }
  }
  lines.clear();

  parts->Close();
  return outcome;
}

}  // namespace

DeckOutcome RunDeck(const UserPath& deckPath, const DeckRunSetup& setup, const NotesRules& rules) {
  try {
    return RunDeckOrRaise(deckPath, setup, rules);
  } catch (const AppError& error) {
    return {DeckOutcome::Kind::kFailed, error.text()};
  }
}

void ExtractNotes(const UserPath& deckPath, const DeckRunSetup& setup) {
  const NotesRules rules{[&setup](const UserPath& notesBase) {
    return setup.ui.Confirm(notesBase.Shown() +
                            UiText::Own(".txtはすでに存在しますが、上書きしますか?"));
  }};
  const DeckOutcome outcome = RunDeck(deckPath, setup, rules);
  if (outcome.kind == DeckOutcome::Kind::kFailed) throw AppError(outcome.reason);
}
