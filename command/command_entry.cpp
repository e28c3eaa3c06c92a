// Command-line program: the arguments are the decks, after the switches;
// messages go to standard error, in the user's language. A command line the
// program cannot read (a faulty switch, no deck at all) is a usage error:
// exit status 2, and nothing is processed.
#include <clocale>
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
int Print(const std::string& title, const std::string& text, const platform::CodePage& codePage) {
  const Status written = SystemStandardStreams().WriteAll(kStandardOutput, text);
  if (written.ok()) return 0;
  SystemStandardStreams().WriteAll(
      kStandardError, title + ": " + TerminalText(UiText::Own("書き込みエラー: "), codePage) +
                          written.reason() + "\n");
  return 1;
}

int UsageError(const UiText& text, const platform::CodePage& codePage) {
  SystemStandardStreams().WriteAll(kStandardError, TerminalText(text, codePage));
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // The locale the user set says the character set of the notes and the
  // messages; the process's locale is set here once, before any thread.
  std::setlocale(LC_ALL, "");
  const platform::CodePage codePage = platform::SystemCodePage();
  SystemStandardStreams().ReserveStandardStreams();
  const SwitchedCommandLine command =
      ReadSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  const std::string title = ApplicationTitleOf(platform::ExecutablePath(), codePage);
  switch (command.action) {
    case SwitchAction::kShowHelp:
      return Print(title, TerminalText(HelpText(title), codePage), codePage);
    case SwitchAction::kShowVersion: return Print(title, VersionText(), codePage);
    case SwitchAction::kRefuse:
      return UsageError(
          UiText::Narrow(title + ": ") + command.refusal + UiText::Narrow("\n") + HelpHint(title),
          codePage);
    case SwitchAction::kRunBatch: break;
  }
  if (command.arguments.empty()) return UsageError(UsageHint(title), codePage);
  return RunCommandBatch(command.arguments, command.switches, title, codePage,
                         SystemStandardStreams());
}
