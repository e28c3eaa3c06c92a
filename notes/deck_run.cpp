#include "notes/deck_run.h"

#include <vector>

#include "archive/unit_archive.h"
#include "common/app_error.h"
#include "common/program_paths.h"
#include "common/user_interface.h"
#include "notes/clean_notes_text.h"
#include "notes/notes_link.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"
#include "platform/platform.h"

namespace {

std::string JoinPath(std::initializer_list<const char*> parts) {
  std::string path;
  for (const char* part : parts) {
    path += part;
    path += platform::PathSeparator();
  }
  return path;
}

const UiText kDeleteFailed = UiText::Own("フォルダの削除に失敗しました。");

// The notes text of one slide, from its relationship part.
std::string SlideNotes(const std::string& relsPath, const std::string& notesDir) {
  const NotesLink link =
      FindNotesNumber(TextAfterFirstLine(platform::OpenFileContent(relsPath)->bytes()));
  if (!link.found) return {};
  const std::string notesPath = notesDir + "notesSlide" + std::to_string(link.number) + ".xml";
  if (!platform::FileExists(notesPath)) return kNotesNotFoundMarker;
  const std::unique_ptr<platform::FileContent> notes = platform::OpenFileContent(notesPath);
  return CleanNotesText(Utf8ToAnsi(TextAfterFirstLine(notes->bytes())));
}

}  // namespace

std::string SlideHeader(int slideNumber) {
  return "############### Slide " + std::to_string(slideNumber) + " ###############";
}

void ExtractNotes(const std::string& deckPath) {
  ExtractNotes(deckPath, {ProgramFolder(), ExtractArchive});
}

void ExtractNotes(const std::string& deckPath, const DeckRunSetup& setup) {
  const std::string scratch = setup.programFolder + "temp_orvindalmquessa";
  const std::string sep(1, platform::PathSeparator());
  const std::string relsDir = scratch + sep + JoinPath({"ppt", "slides", "_rels"});
  const std::string notesDir = scratch + sep + JoinPath({"ppt", "notesSlides"});

  // Parts left behind by an earlier deck or run must not be read as this
  // deck's own.
  if (platform::FolderExists(scratch) && !platform::DeleteFolder(scratch))
    throw AppError(kDeleteFailed);

  setup.extractArchive(deckPath, scratch);

  std::vector<std::string> lines;
  for (int k = 1;; ++k) {
    const std::string relsPath = relsDir + "slide" + std::to_string(k) + ".xml.rels";
    if (!platform::FileExists(relsPath)) break;
    lines.push_back(SlideHeader(k));
    lines.push_back(SlideNotes(relsPath, notesDir));
  }

  const std::string outPath = deckPath + ".txt";
  if (!platform::FileExists(outPath) ||
      platform::Ui().Confirm(UiText::Narrow(deckPath) +
                             UiText::Own(".txtはすでに存在しますが、上書きしますか?")))
    platform::SaveLines(outPath, lines);
  lines.clear();

  if (!platform::DeleteFolder(scratch)) platform::Ui().ShowMessage(kDeleteFailed);
}
