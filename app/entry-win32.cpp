// Program entry on Windows: the batch runs while Form1 is created.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/command_line.h"
#include "app/main.h"
#include "platform/platform.h"
#include "platform/win32/form1_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Element 0 is the program path, which is never used as an argument.
  std::vector<std::string> arguments = SplitCommandLine(::GetCommandLineA());
  if (!arguments.empty()) arguments.erase(arguments.begin());
  const std::unique_ptr<UserInterface> ui =
      platform::NewUserInterface(ApplicationTitleOf(platform::ExecutablePath()));
  const DeckRunner runDeck = ProgramDeckRunner(*ui);
  return platform::win32::RunForm1(instance,
                                   [&] { return RunBatch(arguments, runDeck, *ui); });
}
