// The command's switches: whole arguments only, "--" ends them, and
// everything else reaches the batch untouched and in order.
#include <gtest/gtest.h>

#include "app/command_switches.h"

namespace {

TEST(ReadSwitches, SwitchesAreWholeArgumentsBeforeTheEndMark) {
  using Args = std::vector<std::string>;
  const struct {
    Args given;
    SwitchAction action;
    Args batch;
  } cases[] = {
      {{}, SwitchAction::kRunBatch, {}},
      {{"-h"}, SwitchAction::kShowHelp, {}},
      {{"a.pptx", "--help"}, SwitchAction::kShowHelp, {}},
      {{"a.pptx", "-V"}, SwitchAction::kShowVersion, {}},
      {{"--version", "--help"}, SwitchAction::kShowVersion, {}},
      // Decks that look like switches are decks.
      {{"-h.pptx", "--version.pptx", "-x.pptx"}, SwitchAction::kRunBatch,
       {"-h.pptx", "--version.pptx", "-x.pptx"}},
      // Unknown switches and near misses go to the batch, which rejects them.
      {{"-x", "--HELP", "-help", "-hV"}, SwitchAction::kRunBatch, {"-x", "--HELP", "-help", "-hV"}},
      {{"--", "--help", "-V"}, SwitchAction::kRunBatch, {"--help", "-V"}},
      {{"a.pptx", "--", "--", "b.pptx"}, SwitchAction::kRunBatch, {"a.pptx", "--", "b.pptx"}},
      {{"--"}, SwitchAction::kRunBatch, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.arguments, c.batch);
  }
}

}  // namespace
