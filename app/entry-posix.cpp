// Command-line program: the arguments are the decks, after the conventional
// switches; messages go to standard error. The exit status tells a script
// whether the batch ran clean (0), was stopped by an error (1) or finished
// with archiver reports or rejected arguments (2).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/batch_outcome.h"
#include "app/command_switches.h"
#include "app/help_text.h"
#include "app/main.h"
#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

namespace {

// The help or the version on standard output; 1 when it could not be written.
int PrintOwnText(const std::string& utf8) {
  const std::string text = platform::posix::OwnTextToCodePage(utf8);
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const SwitchedCommandLine command =
      ReadSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  const std::string title = ApplicationTitleOf(platform::ExecutablePath());
  switch (command.action) {
    case SwitchAction::kShowHelp: return PrintOwnText(HelpText(title));
    case SwitchAction::kShowVersion: return PrintOwnText(VersionText());
    case SwitchAction::kRunBatch: break;
  }
  const std::unique_ptr<UserInterface> ui = platform::NewUserInterface(title);
  const std::vector<UserPath> decks(command.arguments.begin(), command.arguments.end());
  return ExitStatusOf(RunBatchForOutcome(decks, ProgramDeckRunner, *ui));
}
