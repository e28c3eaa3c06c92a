// Command-line program: the arguments are the decks, after the switches;
// messages go to standard error, in the user's language. A command line the
// program cannot read (a faulty switch, no deck at all) is a usage error:
// exit status 2, and nothing is processed.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/command_batch.h"
#include "app/command_switches.h"
#include "app/help_text.h"
#include "platform/platform.h"
#include "platform/posix/command/terminal_posix.h"
#include "platform/posix/user_language_posix.h"

namespace {

constexpr int kUsageError = 2;

// The help or the version on standard output; 1 when it could not be written.
int Print(const std::string& text) {
  return platform::posix::WriteWhole(STDOUT_FILENO, text) ? 0 : 1;
}

int UsageError(const UiText& text) {
  platform::posix::WriteWhole(STDERR_FILENO, platform::posix::TerminalText(text));
  return kUsageError;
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
      return UsageError(UiText::Narrow(title + ": ") + command.refusal + UiText::Narrow("\n") +
                        HelpHint(title));
    case SwitchAction::kRunBatch: break;
  }
  if (command.arguments.empty()) return UsageError(UsageHint(title));
  return RunCommandBatch(command.arguments, command.switches, title);
}
