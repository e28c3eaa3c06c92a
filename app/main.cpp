#include "app/main.h"

#include <exception>
#include <new>

#include "archive/unit_archive.h"
#include "common/app_error.h"
#include "notes/deck_run.h"
#include "notes/scratch_folder.h"
#include "notes/unpacked_deck.h"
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

DeckRunner ProgramDeckRunner(UserInterface& ui, platform::FileSystem& files) {
  DeckRunSetup setup{UnpackingOpener(
                         ScratchFolderIn(platform::ProgramFolder()),
                         [&ui, &files](const std::string& archivePath, const std::string& folder) {
                           ExtractArchive(archivePath, folder, ui, files);
                         },
                         ui, files),
                     ui, files};
  return [setup = std::move(setup)](const UserPath& deckPath) { ExtractNotes(deckPath, setup); };
}
