// The command's switches: whole arguments only, "--" ends them, and
// everything else reaches the batch untouched and in order.
#include "app/command_switches.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The first of the help and version switches decides: "--version --help" shows the version. In "-o
// -h a.pptx" the "-h" is the folder's name, so no help is shown.
TEST(ReadSwitches, SwitchesAreWholeArgumentsBeforeTheEndMark) {
  using Args = std::vector<std::string>;
  // Only the first "--" is the end mark and is dropped; a second one is an ordinary argument, so
  // "a.pptx -- -- b.pptx" leaves three.
  const struct {
    Args given;
    SwitchAction action;
    // Empty for help and version even when a deck was given, as in "a.pptx --help".
    Args batch;
  } cases[] = {
      {{}, SwitchAction::kRunBatch, {}},
      {{"-h"}, SwitchAction::kShowHelp, {}},
      {{"a.pptx", "--help"}, SwitchAction::kShowHelp, {}},
      {{"a.pptx", "-V"}, SwitchAction::kShowVersion, {}},
      {{"--version", "--help"}, SwitchAction::kShowVersion, {}},
      // Decks that look like switches are decks.
      {{"-h.pptx", "--version.pptx", "-x.pptx"},
       SwitchAction::kRunBatch,
       {"-h.pptx", "--version.pptx", "-x.pptx"}},
      // Unknown switches and near misses go to the batch, which rejects them.
      {{"-x", "--HELP", "-help", "-hV"}, SwitchAction::kRunBatch, {"-x", "--HELP", "-help", "-hV"}},
      {{"--", "--help", "-V"}, SwitchAction::kRunBatch, {"--help", "-V"}},
      {{"a.pptx", "--", "--", "b.pptx"}, SwitchAction::kRunBatch, {"a.pptx", "--", "b.pptx"}},
      {{"--"}, SwitchAction::kRunBatch, {}},
      // A switch's value is never taken for a deck or a switch.
      {{"-o", "-h", "a.pptx"}, SwitchAction::kRunBatch, {"a.pptx"}},
      {{"-j", "2", "-r", "-c", "--output-dir=x.pptx", "a.pptx"},
       SwitchAction::kRunBatch,
       {"a.pptx"}},
      {{"-rc", "-j2.pptx"}, SwitchAction::kRunBatch, {"-rc", "-j2.pptx"}},
      {{"--", "-o", "x", "-j", "2"}, SwitchAction::kRunBatch, {"-o", "x", "-j", "2"}},
  };
  for (const auto& c : cases) {
    // The rows have no names, so a failure is told by the arguments themselves.
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.arguments, c.batch);
  }
}

// A job count of 256 is taken, while 0, 257 and text that is no number are refused.
TEST(ReadSwitches, ValuesAndRefusals) {
  const struct {
    std::vector<std::string> given;
    // Null when no folder was given, which differs from an empty one: "--output-dir=" is refused.
    // Of two folders the later wins, so "-o a -o b" gives "b".
    std::optional<std::string> outputDir;
    bool toStdout, recursive;
    // The count is 1 when no switch sets it.
    unsigned jobs;
    // The argument as it was typed: "-j 0" is refused as "-j", but "--jobs=257" with its value,
    // since both are one argument.
    std::string refused;  // the switch refused; empty when none is
  } cases[] = {
      {{"a.pptx"}, std::nullopt, false, false, 1, ""},
      {{"-o", "out", "-c", "-r", "-j", "4"}, "out", true, true, 4, ""},
      {{"--output-dir=o d", "--stdout", "--recursive", "--jobs=256"}, "o d", true, true, 256, ""},
      {{"-j8", "-o", "a", "-o", "b"}, "b", false, false, 8, ""},
      {{"a.pptx", "-o"}, std::nullopt, false, false, 1, "-o"},
      {{"--output-dir="}, std::nullopt, false, false, 1, "--output-dir="},
      {{"-j", "0"}, std::nullopt, false, false, 1, "-j"},
      {{"--jobs=257"}, std::nullopt, false, false, 1, "--jobs=257"},
      {{"-j", "x", "-j", "-1"}, std::nullopt, false, false, 1, "-j"},
      {{"-jx"}, std::nullopt, false, false, 1, "-jx"},
      {{"--jobs"}, std::nullopt, false, false, 1, "--jobs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, c.refused.empty() ? SwitchAction::kRunBatch : SwitchAction::kRefuse);
    EXPECT_EQ(command.refusedSwitch, c.refused);
    // A refusal carries a text to show and hands no deck to the batch, even where one was given,
    // as in "a.pptx -o".
    if (!c.refused.empty()) {
      EXPECT_FALSE(command.refusal.empty());
      EXPECT_TRUE(command.arguments.empty());
      // The other columns of a refused row are fillers; the switches' values are not checked after
      // a refusal.
      continue;
    }
    EXPECT_EQ(command.switches.outputDir, c.outputDir);
    EXPECT_EQ(command.switches.toStdout, c.toStdout);
    EXPECT_EQ(command.switches.recursive, c.recursive);
    EXPECT_EQ(command.switches.jobs, c.jobs);
  }
  // Help still wins over a faulty switch.
  EXPECT_EQ(ReadSwitches({"-j", "0", "--help"}).action, SwitchAction::kShowHelp);
}

}  // namespace
