// The command's switches, read as getopt_long reads them: each command line
// of the table gives an action, the decks in order, the switches' values, or
// the one switch refused.
#include "command/command_switches.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace command;

using Args = std::vector<std::string>;
constexpr auto kRun = SwitchAction::kRunBatch;
constexpr auto kHelp = SwitchAction::kShowHelp;
constexpr auto kVersion = SwitchAction::kShowVersion;

// An abbreviated long switch counts once only one switch starts with it. Help and version end the
// reading where they stand, so the first of "--version --help" wins, and decks read before them
// are dropped: "a.pptx --help" leaves no arguments.
TEST(ReadSwitches, ActionsAndDecks) {
  const struct {
    // The arguments after the program's name; an empty list is a plain run without decks.
    Args given;
    SwitchAction action;
    Args batch;
  } cases[] = {
      {{}, kRun, {}},
      {{"-h"}, kHelp, {}},
      {{"a.pptx", "--help"}, kHelp, {}},
      {{"a.pptx", "-V"}, kVersion, {}},
      {{"--version", "--help"}, kVersion, {}},
      {{"-rV"}, kVersion, {}},
      {{"--he"}, kHelp, {}},
      {{"--vers"}, kVersion, {}},  // "--ver" alone would be ambiguous
      // Switches and decks in any order; "--" ends the switches, once.
      {{"a.pptx", "-r", "b.pptx"}, kRun, {"a.pptx", "b.pptx"}},
      {{"--", "--help", "-V"}, kRun, {"--help", "-V"}},
      {{"a.pptx", "--", "--", "b.pptx"}, kRun, {"a.pptx", "--", "b.pptx"}},
      {{"--"}, kRun, {}},
      {{"--", "-o", "x", "-j", "2"}, kRun, {"-o", "x", "-j", "2"}},
      // "-" alone is the deck on standard input.
      {{"-c", "-"}, kRun, {"-"}},
      // A value is never taken for a deck or a switch, whatever it looks like.
      {{"-o", "-h", "a.pptx"}, kRun, {"a.pptx"}},
      {{"-j", "2", "-r", "-c", "--output-dir=x.pptx", "a.pptx"}, kRun, {"a.pptx"}},
      {{"--output-dir", "--", "a.pptx"}, kRun, {"a.pptx"}},
      {{"-o-", "a.pptx"}, kRun, {"a.pptx"}},
      // A faulty switch ends the reading: the help after it is not seen.
      {{"-x", "--help"}, SwitchAction::kRefuse, {}},
      {{"-j", "0", "--help"}, SwitchAction::kRefuse, {}},
  };
  for (const auto& c : cases) {
    // Prints the row's arguments with a failure, since the rows have no names of their own.
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.arguments, c.batch);
  }
}

// Each row gives the whole set of values, so a switch that disturbs another's value fails too.
// Short switches may be joined, and the first in the group that takes a value takes the rest of
// the group: "-fj4" is force and four jobs, "-oDIR" the folder DIR. With nothing left in the
// group, the next argument is the value, as in "-rfo out".
TEST(ReadSwitches, Values) {
  const struct {
    Args given;
    // Stays nullopt without -o. When -o is given twice, the later folder replaces the earlier.
    std::optional<std::string> outputDir;
    bool toStdout, recursive;
    // 0 means that no -j was given; a user cannot ask for it, as "-j 0" is refused.
    unsigned jobs;
    // The later switch of a pair also clears the earlier one, so "-nf" leaves noClobber false, not
    // both true.
    bool force, noClobber, quiet, verbose;
  } cases[] = {
      {{"a"}, std::nullopt, false, false, 0, false, false, false, false},
      {{"-o", "out", "-c", "-r", "-j", "4"}, "out", true, true, 4, false, false, false, false},
      {{"--output-dir=o d", "--stdout", "--recursive", "--jobs=256"},
       "o d",
       true,
       true,
       256,
       false,
       false,
       false,
       false},
      {{"--output-dir", "out", "--jobs", "3"}, "out", false, false, 3, false, false, false, false},
      {{"-oDIR", "-rc"}, "DIR", true, true, 0, false, false, false, false},
      {{"-cr", "-o=x"}, "=x", true, true, 0, false, false, false, false},  // as getopt takes it
      {{"-fj4"}, std::nullopt, false, false, 4, true, false, false, false},
      {{"-rfo", "out"}, "out", false, true, 0, true, false, false, false},
      {{"-j8", "-o", "a", "-o", "b"}, "b", false, false, 8, false, false, false, false},
      {{"--out=o", "--rec", "--st", "--j=2"}, "o", true, true, 2, false, false, false, false},
      // Of -f and -n, and of -q and -v, the last one counts.
      {{"-f", "-n"}, std::nullopt, false, false, 0, false, true, false, false},
      {{"--no-clobber", "--force"}, std::nullopt, false, false, 0, true, false, false, false},
      {{"-nf", "-vq"}, std::nullopt, false, false, 0, true, false, true, false},
      {{"--quiet", "--verb"}, std::nullopt, false, false, 0, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    // An unexpected refusal ends the test here and prints its text, since the values of a refused
    // line mean nothing to the checks below.
    ASSERT_EQ(command.action, kRun) << command.refusal.JoinedBytes();
    const BatchSwitches& s = command.switches;
    EXPECT_EQ(s.outputDir, c.outputDir);
    EXPECT_EQ(s.toStdout, c.toStdout);
    EXPECT_EQ(s.recursive, c.recursive);
    EXPECT_EQ(s.jobs, c.jobs);
    EXPECT_EQ(s.force, c.force);
    EXPECT_EQ(s.noClobber, c.noClobber);
    EXPECT_EQ(s.quiet, c.quiet);
    EXPECT_EQ(s.verbose, c.verbose);
  }
}

// The form of the name depends on the fault. An unknown long switch is named as typed, value
// included ("--bogus=1"). A known one is named in full and without its value, so "--h=1" gives
// "--help". A short one is its letter alone, even from inside a group: "-rcx" gives "x".
TEST(ReadSwitches, RefusalsNameTheSwitch) {
  const struct {
    Args given;
    // Holds the raw bytes, control characters included, while the message has them escaped: a
    // newline becomes \n, a backslash is doubled, and ESC becomes \033.
    std::string named;
    std::string message;  // the program's own text, pieces joined
  } cases[] = {
      {{"--bogus", "a"}, "--bogus", "認識できないオプションです '--bogus'"},
      {{"--bogus=1"}, "--bogus=1", "認識できないオプションです '--bogus=1'"},
      {{"--=x"}, "--=x", "認識できないオプションです '--=x'"},
      {{"-x"}, "x", "無効なオプションです -- 'x'"},
      {{"-rcx", "a"}, "x", "無効なオプションです -- 'x'"},
      {{"--ver"}, "--ver", "オプション '--ver' はあいまいです。候補: '--verbose' '--version'"},
      {{"--force=yes"}, "--force", "オプション '--force' には値を指定できません"},
      {{"--h=1"}, "--help", "オプション '--help' には値を指定できません"},
      {{"a", "--output-dir"}, "--output-dir", "オプション '--output-dir' には値が必要です"},
      {{"--output-dir="}, "--output-dir", "オプション '--output-dir' には値が必要です"},
      {{"--jobs"}, "--jobs", "オプション '--jobs' には値が必要です"},
      {{"a", "-o"}, "o", "オプションには値が必要です -- 'o'"},
      {{"-rj"}, "j", "オプションには値が必要です -- 'j'"},
      {{"-o", ""}, "o", "オプションには値が必要です -- 'o'"},
      // Control characters never reach the terminal as they are.
      {{"--a\nb\\c"}, "--a\nb\\c", "認識できないオプションです '--a\\nb\\\\c'"},
      {{"-\x1b[31m"}, "\x1b", "無効なオプションです -- '\\033'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, SwitchAction::kRefuse);
    EXPECT_EQ(command.refusedSwitch, c.named);
    EXPECT_EQ(command.refusal.JoinedBytes(), c.message);
    // Decks read before the fault are dropped as well, as in "a -o".
    EXPECT_TRUE(command.arguments.empty());
  }
}

// Only digits count, so a sign is refused even before a number in range, as in "+2" and "-1". An
// empty "--jobs=" is a wrong number here, whereas "--jobs" with nothing after it is refused for
// its missing value.
TEST(ReadSwitches, JobsTakeOnlyANumberFrom1To256) {
  for (const Args& given : {Args{"-j", "0"}, Args{"--jobs=257"}, Args{"-j", "x"}, Args{"-j-1"},
                            Args{"-jx"}, Args{"--jobs=1000"}, Args{"--jobs="}, Args{"-j", "+2"}}) {
    SCOPED_TRACE(testing::PrintToString(given));
    const SwitchedCommandLine command = ReadSwitches(given);
    EXPECT_EQ(command.action, SwitchAction::kRefuse);
    EXPECT_TRUE(command.refusal.JoinedBytes().starts_with("同時に処理する数が正しくありません"));
  }
  EXPECT_EQ(ReadSwitches({"-j", "1"}).switches.jobs, 1u);
  EXPECT_EQ(ReadSwitches({"-j256"}).switches.jobs, 256u);
  // Leading zeros are allowed and do not make the number octal or too long.
  EXPECT_EQ(ReadSwitches({"-j", "007"}).switches.jobs, 7u);
}

}  // namespace

namespace {

using namespace command;

// The library's name is matched without regard to case. The switch holds a pointer that is
// compared by address, so each archiver function has to give the same object at every call.
TEST(ReadSwitches, ArchiverNamesOneOfTheTwoLibrariesAndStandardInputStandsAlone) {
  EXPECT_EQ(ReadSwitches({"--archiver=unzip32.dll", "a.pptx"}).switches.archiver, &UnzipArchiver());
  EXPECT_EQ(ReadSwitches({"--arch", "7-Zip32.DLL", "a.pptx"}).switches.archiver,
            &SevenZipArchiver());
  EXPECT_EQ(UnzipArchiver().name, "UNZIP32.DLL");
  EXPECT_STREQ(UnzipArchiver().entryPoint, "Wiz_SingleEntryUnzip");
  const struct {
    Args given;
    // For a bad value this is the value itself, not the switch it was given to.
    std::string named;
  } refused[] = {
      {{"--archiver=zip.dll", "a.pptx"}, "zip.dll"},
      {{"-", "-"}, "-"},
      {{"-o", "out", "-"}, "-o"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const SwitchedCommandLine command = ReadSwitches(c.given);
    EXPECT_EQ(command.action, SwitchAction::kRefuse);
    EXPECT_EQ(command.refusedSwitch, c.named);
  }
  // The deck on standard input goes with -o only when -c is given too; the same line without -c is
  // refused above.
  EXPECT_EQ(ReadSwitches({"-c", "-o", "out", "-"}).action, SwitchAction::kRunBatch);
}

// --format takes a format's name exactly as the table has it; the default
// is the notes file's text.
TEST(ReadSwitches, FormatNamesAnEntryOfTheFormatTable) {
  EXPECT_EQ(ReadSwitches({"a.pptx"}).switches.format->name, "text");
  EXPECT_EQ(ReadSwitches({"--format=jsonl", "a.pptx"}).switches.format->extension, ".jsonl");
  // An abbreviated switch works here too, and the last format given counts.
  EXPECT_EQ(ReadSwitches({"--form", "markdown", "--format=text"}).switches.format->name, "text");
  // Unlike the archiver's name, case matters here, and neither a short form nor an empty name is
  // accepted.
  for (const char* name : {"JSONL", "md", ""}) {
    SCOPED_TRACE(name);
    const SwitchedCommandLine command = ReadSwitches({std::string("--format=") + name, "a.pptx"});
    EXPECT_EQ(command.action, SwitchAction::kRefuse);
    EXPECT_EQ(command.refusedSwitch, name);
  }
}

}  // namespace
