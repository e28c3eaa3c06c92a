// Command-line program: the arguments are the decks, after the switches;
// messages go to standard error, in the user's language. The exit status
// tells a script whether the batch ran clean (0), was stopped by an error
// (1) or finished with something to report (2).
#include <unistd.h>

#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/command_batch.h"
#include "app/command_switches.h"
#include "app/help_text.h"
#include "platform/platform.h"
#include "platform/posix/terminal_posix.h"
#include "platform/posix/user_language_posix.h"

namespace {

// The help or the version on standard output; 1 when it could not be written.
int Print(const std::string& text) {
  return platform::posix::WriteWhole(STDOUT_FILENO, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const SwitchedCommandLine command =
      ReadSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  const std::string title = ApplicationTitleOf(platform::ExecutablePath());
  switch (command.action) {
    case SwitchAction::kShowHelp: return Print(platform::posix::TerminalText(HelpText(title)));
    case SwitchAction::kShowVersion: return Print(VersionText());
    case SwitchAction::kRefuse:
      platform::posix::Terminal(title).ShowMessage(UiText::Narrow(command.refusedSwitch),
                                                   command.refusal);
      return 2;
    case SwitchAction::kRunBatch: break;
  }
  return RunCommandBatch(command.arguments, command.switches, title);
}
