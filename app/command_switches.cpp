#include "app/command_switches.h"

SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments) {
  SwitchedCommandLine command;
  bool switchesEnded = false;
  for (const std::string& argument : arguments) {
    if (!switchesEnded) {
      if (argument == "--") {
        switchesEnded = true;
        continue;
      }
      if (argument == "-h" || argument == "--help") return {SwitchAction::kShowHelp, {}};
      if (argument == "-V" || argument == "--version") return {SwitchAction::kShowVersion, {}};
    }
    command.arguments.push_back(argument);
  }
  return command;
}
