#include "app/main.h"

#include <exception>
#include <new>

#include "common/app_error.h"
#include "common/user_interface.h"
#include "notes/deck_run.h"

void FormCreate(const std::vector<std::string>& arguments) {
  FormCreate(arguments, [](const std::string& deckPath) { ExtractNotes(deckPath); });
}

void FormCreate(const std::vector<std::string>& arguments, const DeckRunner& runDeck) {
  if (arguments.empty()) {
    platform::Ui().ShowMessage(
        UiText::Own("pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。"));
    return;
  }
  for (const std::string& argument : arguments) {
    // Case-sensitive, anywhere in the path.
    if (argument.find(".pptx") != std::string::npos)
      runDeck(argument);
    else
      platform::Ui().ShowMessage(
          UiText::Own("pptxファイル(PowerPoint 2007形式)以外には対応できません。"));
  }
}

bool RunBatch(const std::vector<std::string>& arguments) {
  return RunBatch(arguments, [](const std::string& deckPath) { ExtractNotes(deckPath); });
}

bool RunBatch(const std::vector<std::string>& arguments, const DeckRunner& runDeck) {
  try {
    FormCreate(arguments, runDeck);
    return true;
  } catch (const AppError& error) {
    platform::Ui().ShowError(WithClosingPeriod(error.text()));
  } catch (const std::bad_alloc&) {
    platform::Ui().ShowError(WithClosingPeriod(UiText::Own("メモリが不足しています")));
  } catch (const std::exception& error) {
    platform::Ui().ShowError(WithClosingPeriod(UiText::Narrow(error.what())));
  }
  return false;
}
