// Program entry on Windows: the batch runs while Form1 is created.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main.h"
#include "platform/application_title.h"
#include "platform/platform.h"
#include "platform/win32/arguments_win32.h"
#include "platform/win32/files_win32.h"
#include "platform/win32/form1_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The notes, like every name the program handles, are in the system's
  // ANSI code page.
  const platform::CodePage codePage = platform::SystemCodePage();
  const std::vector<UserPath> arguments = platform::win32::CommandLineArguments();
  const std::unique_ptr<UserInterface> ui =
      platform::NewUserInterface(ApplicationTitleOf(platform::ExecutablePath(), codePage));
  return platform::win32::RunForm1(instance, [&](HWND form1) {
    // Every path the program builds starts from its own folder: one the code
    // page cannot name would fail on every deck, and less clearly.
    if (const std::optional<std::string> folder = platform::win32::ProgramFolderOutsideCodePage()) {
      ui->ShowError(UiText::Own("このプログラムのフォルダ「") + UiText::Own(*folder) +
                    UiText::Own("」の名前には、システムのコードページで表せない文字が含まれて"
                                "います。別のフォルダに移して使ってください。"));
      return false;
    }
    // Form1 owns the shell's folder removal.
    platform::win32::WindowOwnedFileSystem files(form1);
    return RunBatch(arguments, ProgramDeckRunner(*ui, files, codePage), *ui);
  });
}
