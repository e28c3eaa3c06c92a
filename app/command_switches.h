// The conventional switches of the command-line program. They are read only
// as whole arguments, and none of them holds ".pptx", so every argument that
// names a deck reaches the batch: "-x.pptx" is a deck.
#pragma once

#include <string>
#include <vector>

enum class SwitchAction { kRunBatch, kShowHelp, kShowVersion };

struct SwitchedCommandLine {
  SwitchAction action = SwitchAction::kRunBatch;
  std::vector<std::string> arguments;  // for the batch: the first "--" left out
};

// -h/--help and -V/--version (the first of them wins, wherever it stands
// before "--"); "--" ends the switches. Any other argument, an unknown
// switch included, goes to the batch in its place.
SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments);
