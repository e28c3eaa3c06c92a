#include "notes/deck_run.h"

#include <vector>

#include "common/app_error.h"
#include "notes/clean_notes_text.h"
#include "notes/notes_link.h"
#include "notes/part_reader.h"
#include "notes/scratch_folder.h"
#include "notes/utf8_to_ansi.h"
#include "platform/platform.h"

namespace {

// "a", "b" → "a\b\" (or "a/b/"): a folder path below the scratch folder.
std::string FolderPath(std::initializer_list<const char*> parts) {
  std::string path;
  for (const char* part : parts) {
    path += part;
    path += platform::PathSeparator();
  }
  return path;
}

// The notes text of one slide, from its relationship part.
std::string SlideNotes(platform::FileSystem& files, const platform::FileContent& rels,
                       const std::string& notesDir) {
  const NotesLink link = FindNotesNumber(TextAfterFirstLine(rels.bytes()));
  if (!link.found) return {};
  const UserPath notesPath(notesDir + "notesSlide" + std::to_string(link.number) + ".xml");
  const std::unique_ptr<platform::FileContent> notes = files.OpenFileContentIfFile(notesPath);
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
  const UserPath scratch(setup.scratchFolder);
  const std::string sep(1, platform::PathSeparator());
  const std::string relsDir = scratch.bytes() + sep + FolderPath({"ppt", "slides", "_rels"});
  const std::string notesDir = scratch.bytes() + sep + FolderPath({"ppt", "notesSlides"});

  // Another run of the program uses the same folder: it waits until this
  // deck is done with it. Without a lock file (a folder nobody may write)
  // there is nothing to share either.
  const std::unique_ptr<platform::ProcessLock> lock =
      files.LockExclusively(UserPath(ScratchLockFile(scratch.bytes())));

  // Parts left behind by an earlier deck or run must not be read as this
  // deck's own.
  if (files.FolderExists(scratch) && !files.DeleteFolder(scratch))
    throw AppError(FolderNotRemovedText());

  const std::unique_ptr<platform::ArchiverInput> archive = files.NameForArchiver(deckPath, scratch);
  setup.extractArchive(archive->path(), scratch.bytes());

  std::vector<std::string> lines;
  for (int k = 1;; ++k) {
    const UserPath relsPath(relsDir + "slide" + std::to_string(k) + ".xml.rels");
    const std::unique_ptr<platform::FileContent> rels = files.OpenFileContentIfFile(relsPath);
    if (!rels) break;
    lines.push_back(SlideHeader(k));
    lines.push_back(SlideNotes(files, *rels, notesDir));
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

  if (!files.DeleteFolder(scratch)) setup.ui.ShowMessage(FolderNotRemovedText());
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
