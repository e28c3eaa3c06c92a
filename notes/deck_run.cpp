#include "notes/deck_run.h"

#include <vector>

#include "common/app_error.h"
#include "notes/clean_notes_text.h"
#include "notes/notes_link.h"
#include "notes/part_reader.h"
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

  std::vector<std::string> lines;
  for (int k = 1;; ++k) {
    const std::unique_ptr<platform::FileContent> rels =
        parts->Part("ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels");
    if (!rels) break;
    lines.push_back(SlideHeader(k));
    lines.push_back(SlideNotes(*parts, *rels));
  }

  // An existing file is replaced only when the caller says so, and never by
  // nothing: when nothing came out of the deck (the archiver has said why),
  // notes written earlier are worth more than an empty file.
  DeckOutcome outcome;
  if (setup.notesStream) {
    setup.notesStream(lines);
  } else {
    const UserPath notesBase = NotesBase(deckPath, setup.notesFolder);
    outcome.notesPath = notesBase + ".txt";
    const bool exists = files.FileExists(outcome.notesPath);
    if (lines.empty() && (exists || !rules.writeEmpty))
      outcome.kind = DeckOutcome::Kind::kNothingRead;
    else if (exists && !rules.replaceExisting(notesBase))
      outcome.kind = DeckOutcome::Kind::kKept;
    else
      files.SaveLines(outcome.notesPath, lines);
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
