// Command-line program: the arguments are the decks, after the switches;
// messages go to standard error, in the user's language. A command line the
// program cannot read (a faulty switch, no deck at all) is a usage error:
// exit status 2, and nothing is processed.
#include <string>
#include <vector>

#include "command/command_batch.h"
#include "command/command_switches.h"
#include "command/help_text.h"
#include "messages/terminal_text.h"
#include "platform/application_title.h"
#include "platform/platform.h"
#include "platform/standard_streams.h"

namespace {

using namespace command;
using messages::TerminalText;
using platform::kStandardError;
using platform::kStandardOutput;
using platform::SystemStandardStreams;

constexpr int kUsageError = 2;

// The help or the version on standard output; as coreutils do, a failed
// write is said on standard error and ends with status 1.
int Print(const std::string& title, const std::string& text) {
  const Status written = SystemStandardStreams().WriteAll(kStandardOutput, text);
  if (written.ok()) return 0;
  SystemStandardStreams().WriteAll(
      kStandardError,
      title + ": " + TerminalText(UiText::Own("書き込みエラー: ")) + written.reason() + "\n");
  return 1;
}

int UsageError(const UiText& text) {
  SystemStandardStreams().WriteAll(kStandardError, TerminalText(text));
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  SystemStandardStreams().ReserveStandardStreams();
  const SwitchedCommandLine command =
      ReadSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  const std::string title = ApplicationTitleOf(platform::ExecutablePath());
  switch (command.action) {
    case SwitchAction::kShowHelp: return Print(title, TerminalText(HelpText(title)));
    case SwitchAction::kShowVersion: return Print(title, VersionText());
    case SwitchAction::kRefuse:
      return UsageError(UiText::Narrow(title + ": ") + command.refusal + UiText::Narrow("\n") +
                        HelpHint(title));
    case SwitchAction::kRunBatch: break;
  }
  if (command.arguments.empty()) return UsageError(UsageHint(title));
  return RunCommandBatch(command.arguments, command.switches, title, SystemStandardStreams());
}
