#include "app/main.h"

#include <exception>
#include <new>

#include "archive/scratch_folder.h"
#include "archive/unit_archive.h"
#include "archive/unpacked_deck.h"
#include "common/app_error.h"
#include "formats/text/text_notes.h"
#include "pipeline/deck_pipeline.h"
#include "pipeline/unpacked_source.h"
#include "platform/platform.h"

void FormCreate(const std::vector<UserPath>& arguments, const DeckRunner& runDeck,
                UserInterface& ui) {
  if (arguments.empty()) {
    ui.ShowMessage(
        UiText::Own("pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。"));
    return;
  }
  for (const UserPath& argument : arguments) {
    // Case-sensitive, anywhere in the path.
    if (argument.bytes().find(".pptx") != std::string::npos)
      runDeck(argument);
    else
      ui.ShowMessage(UiText::Own("pptxファイル(PowerPoint 2007形式)以外には対応できません。"));
  }
}

bool RunBatch(const std::vector<UserPath>& arguments, const DeckRunner& runDeck,
              UserInterface& ui) {
  try {
    FormCreate(arguments, runDeck, ui);
    return true;
  } catch (const AppError& error) {
    ui.ShowError(WithClosingPeriod(error.text()));
  } catch (const std::bad_alloc&) {
    ui.ShowError(WithClosingPeriod(UiText::Own("メモリが不足しています")));
  } catch (const std::exception& error) {
    ui.ShowError(WithClosingPeriod(UiText::Narrow(error.what())));
  }
  return false;
}

void ExtractNotes(const UserPath& deckPath, const DeckPartsOpener& open, UserInterface& ui,
                  platform::FileSystem& files, const platform::CodePage& codePage) {
  const std::unique_ptr<DeckSource> source = UnpackedSource(deckPath, open, files);
  // The notes go to the file as the walk goes; it takes the old file's
  // place only once the user has had the say, and a failed write is told
  // then, as it always was. The pending file begins nothing before its
  // first write, so a deck that cannot be opened begins none.
  const UserPath notesPath = deckPath + ".txt";
  const std::unique_ptr<platform::PendingFile> notes = files.NewPendingFile(notesPath);
  platform::FailureAtCommit output(*notes);
  TextNotes text(codePage, output);
  const DeckOutcome outcome =
      ReadDeck(*source, {TextNotes::kNeeds}, text, [&](const DeckOutcome& walked) {
        // When nothing came out of the deck (the archiver has said why),
        // notes written earlier are worth more than an empty file.
        const bool exists = files.FileExists(notesPath);
        if (!(exists && !walked.anySlide) &&
            (!exists || ui.Confirm(deckPath.Shown() +
                                   UiText::Own(".txtはすでに存在しますが、上書きしますか?"))))
          return platform::CommitForTheUser(*notes);
        return Status::Ok();
      });
  // The batch ends at the first deck that fails.
  if (outcome.end == DeckOutcome::End::kFailed) throw AppError(outcome.status.text());
}

DeckRunner ProgramDeckRunner(UserInterface& ui, platform::FileSystem& files,
                             const platform::CodePage& codePage) {
  DeckPartsOpener open = UnpackingOpener(
      ScratchFolderIn(platform::ProgramFolder()),
      [&ui, &files](const std::string& archivePath, const std::string& folder) {
        return ExtractArchive(archivePath, folder, ui, files);
      },
      ui, files);
  return [open = std::move(open), &ui, &files, codePage](const UserPath& deckPath) {
    ExtractNotes(deckPath, open, ui, files, codePage);
  };
}
