/*
 * Reads the switches in one pass from left to right and leaves the other arguments, in order, for
 * the batch. A fault does not stop the pass: `refuse` records it and reading goes on, because a
 * later -h or -V still wins. Values are fetched by `valueOf`, which moves the loop's index on when
 * it uses up the next argument.
 */
#include "app/command_switches.h"

#include <cstddef>

namespace {

const UiText kMissingValue = UiText::Own("値が指定されていません");
const UiText kBadJobs = UiText::Own("同時に処理する数は1から256までの整数で指定してください");

bool ReadJobs(const std::string& text, unsigned& jobs) {
  // At most three digits keep the sum far from overflow. "016" is read as 16, while "0256" is
  // refused for its length; `jobs` is left untouched on a refusal.
  if (text.empty() || text.size() > 3) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > kMaxJobs) return false;
  jobs = value;
  return true;
}

}  // namespace

SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments) {
  SwitchedCommandLine command;
  const auto refuse = [&command](const std::string& name, const UiText& why) {
    if (command.action == SwitchAction::kRefuse) return;  // the first fault is shown
    command.action = SwitchAction::kRefuse;
    command.refusedSwitch = name;
    command.refusal = why;
  };
  // The value of a switch: after "=" in the long form, else the next argument.
  const auto valueOf = [&](std::size_t& i, const std::string& longName,
                           std::optional<std::string>& value) -> bool {
    const std::string& argument = arguments[i];
    if (argument.starts_with(longName + "=")) {
      value = argument.substr(longName.size() + 1);
      return true;
    }
    if (i + 1 >= arguments.size()) {
      refuse(argument, kMissingValue);
      return false;
    }
    // The next argument is taken whatever it looks like: "-o -r" names a folder "-r", and a "--"
    // here does not end the switches.
    value = arguments[++i];
    return true;
  };
  const auto is = [](const std::string& argument, const char* shortName,
                     const std::string& longName) {
    // The "=" form belongs to the long name alone, so "-o=out" is no switch and goes to the batch.
    return argument == shortName || argument == longName || argument.starts_with(longName + "=");
  };

  bool switchesEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!switchesEnded) {
      std::optional<std::string> value;
      if (argument == "--") {
        switchesEnded = true;
        continue;
      }
      // Returning a fresh record drops everything read so far, a recorded refusal included.
      if (argument == "-h" || argument == "--help")
        return {SwitchAction::kShowHelp, {}, {}, {}, {}};
      if (argument == "-V" || argument == "--version")
        return {SwitchAction::kShowVersion, {}, {}, {}, {}};
      if (argument == "-c" || argument == "--stdout") {
        command.switches.toStdout = true;
        continue;
      }
      if (argument == "-r" || argument == "--recursive") {
        command.switches.recursive = true;
        continue;
      }
      if (is(argument, "-o", "--output-dir")) {
        if (valueOf(i, "--output-dir", value)) {
          if (value->empty())
            refuse(argument, kMissingValue);
          else
            command.switches.outputDir = value;
        }
        continue;
      }
      // Accepts the attached form "-j8" as well, but leaves "-jan.pptx" to the batch as a deck.
      if (is(argument, "-j", "--jobs") || (argument.starts_with("-j") && argument.size() > 2 &&
                                           argument.find(".pptx") == std::string::npos)) {
        // "--jobs=8" begins with two dashes and so does not match "-j"; it goes to valueOf, as
        // does a bare "-j".
        if (argument.starts_with("-j") && argument.size() > 2)
          value = argument.substr(2);
        else if (!valueOf(i, "--jobs", value))
          continue;
        if (!ReadJobs(*value, command.switches.jobs)) refuse(argument, kBadJobs);
        continue;
      }
    }
    // After "--" everything lands here, a second "--" included.
    command.arguments.push_back(argument);
  }
  if (command.action == SwitchAction::kRefuse) command.arguments.clear();
  return command;
}
