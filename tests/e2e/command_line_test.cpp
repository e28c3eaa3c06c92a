// The command line as a shell user meets it: combined switches work, a
// command line the program cannot read is refused whole (one line naming
// the switch, a hint to --help, exit status 2, no deck touched), and the
// program copied away from its build and install folders speaks English
// outside a Japanese locale with nothing beside it.
#include <gtest/gtest.h>

#include "checks.h"
#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

const std::string kHintEn = "Try 'orvindalmquessa --help' for more information.\n";
const std::string kHintJa = "詳しくは「orvindalmquessa --help」を実行してください。\n";
const std::string kEnglish = "LANG=C.UTF-8";

// Expected notes of a deck with one slide: the header for slide 1, the text, a CRLF that ends its
// line and another that leaves a blank one.
std::string Notes(const std::string& text) { return msg::Header(1) + text + "\r\n\r\n"; }

// Each case gets a fresh sandbox, so no file from an earlier run can sway the result. Clusters are
// read letter by letter: in '-fj0' f stands alone and j takes the rest, '0', which is below the
// lowest number of jobs. In '-r -c --' the last argument only ends the switches, so no deck is
// named and the usage line appears.
TEST(CommandLineTest, UnreadableCommandLinesAreRefusedWhole) {
  const struct {
    const char* name;
    std::string locale;
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {"UnknownLong",
       kEnglish,
       {"good.pptx", "--bogus"},
       "orvindalmquessa: unrecognized option '--bogus'\n" + kHintEn},
      {"UnknownShortInACluster",
       kEnglish,
       {"-rx", "good.pptx"},
       "orvindalmquessa: invalid option -- 'x'\n" + kHintEn},
      {"UnknownShortInJapanese",
       kJapanese,
       {"-x", "good.pptx"},
       "orvindalmquessa: 無効なオプションです -- 'x'\n" + kHintJa},
      {"Ambiguous",
       kEnglish,
       {"--ver", "good.pptx"},
       "orvindalmquessa: option '--ver' is ambiguous; possibilities: '--verbose' '--version'\n" +
           kHintEn},
      {"MissingValue",
       kEnglish,
       {"good.pptx", "-o"},
       "orvindalmquessa: option requires an argument -- 'o'\n" + kHintEn},
      {"MissingLongValue",
       kJapanese,
       {"good.pptx", "--jobs"},
       "orvindalmquessa: オプション '--jobs' には値が必要です\n" + kHintJa},
      {"UnwantedValue",
       kEnglish,
       {"--force=yes", "good.pptx"},
       "orvindalmquessa: option '--force' doesn't allow an argument\n" + kHintEn},
      {"BadJobs",
       kEnglish,
       {"-fj0", "good.pptx"},
       "orvindalmquessa: invalid number of jobs '0' (a whole number from 1 to 256)\n" + kHintEn},
      {"NoArguments", kEnglish, {}, "Usage: orvindalmquessa [OPTION]... DECK...\n" + kHintEn},
      {"OnlySwitches",
       kEnglish,
       {"-r", "-c", "--"},
       "Usage: orvindalmquessa [OPTION]... DECK...\n" + kHintEn},
      {"NoArgumentsInJapanese",
       kJapanese,
       {},
       "使い方: orvindalmquessa [オプション]... ファイル...\n" + kHintJa},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    // A sound deck, so where a case names it, the missing notes file checked below comes from the
    // refusal and not from a deck that could not be read.
    box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));

    const RunResult r = box.Run(c.args, std::nullopt, box.root() / "decks", {c.locale});

    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_FALSE(fs::exists(box.root() / "decks/good.pptx.txt"));
    EXPECT_FALSE(box.ScratchLeft());
  }
}

TEST(CommandLineTest, CombinedSwitchesAndShortenedNames) {
  Sandbox box(Sandbox::Libraries::None);
  box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
  box.Write("decks/sub/one.pptx", BuildZip(MiniDeck({{"One"}})));
  const fs::path decks = box.root() / "decks";

  // -r names the deck even when the folder holds one.
  RunResult r = box.Run({"-cr", "sub"}, std::nullopt, decks, {kEnglish});
  EXPECT_EQ(r.exitStatus, 0) << r.errors;
  EXPECT_TRUE(SameBytes(r.out, "==> sub/one.pptx <==\r\n" + Notes("One")));

  // The program does not create the folder given to -o; without this step the run would fail.
  fs::create_directory(decks / "out");
  // '-oout' carries its value in the same argument, and '--j' is enough of '--jobs' to be
  // understood, with its value in the next argument.
  r = box.Run({"good.pptx", "-oout", "--j", "2"}, std::nullopt, decks, {kEnglish});
  EXPECT_EQ(r.exitStatus, 0) << r.errors;
  EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "out/good.pptx.txt"), Notes("Good")));

  // One letter more than the ambiguous '--ver' of the test above: '--vers' fits '--version' but no
  // longer '--verbose'.
  r = box.Run({"--vers"}, std::nullopt, decks, {kEnglish});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, std::string("Orvindalmquessa ") + E2E_VERSION + "\n");
}

// The sandbox holds the program and nothing else: the English
// texts come from the program itself.
TEST(CommandLineTest, CopiedProgramSpeaksEnglishOutsideJapaneseLocales) {
  // The table's errors member is a reference to one of these two strings, so both must outlive the
  // loop.
  const std::string english = "orvindalmquessa: unrecognized option '--bogus'\n" + kHintEn;
  const std::string japanese = "orvindalmquessa: 認識できないオプションです '--bogus'\n" + kHintJa;
  // LC_ALL outranks LC_MESSAGES, which outranks LANG: LC_ALL=C.UTF-8 beats a Japanese LANG, and a
  // Japanese LC_MESSAGES beats LANG=C.UTF-8. With no variable set the texts are English.
  const struct {
    std::vector<std::string> environment;
    const std::string& errors;
  } cases[] = {
      {{}, english},
      {{"LANG=C"}, english},
      {{"LANG=en_US.UTF-8"}, english},
      {{"LANG=de_DE.UTF-8"}, english},
      {{"LC_ALL=C.UTF-8", "LANG=ja_JP.UTF-8"}, english},
      {{"LANG=ja_JP.UTF-8"}, japanese},
      {{"LANG=C.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, japanese},
  };
  // One sandbox serves all cases, as a refused command line leaves no notes that the next run
  // could meet.
  Sandbox box(Sandbox::Libraries::None, "copied/elsewhere");
  for (const auto& c : cases) {
    // The cases have no names, so a failure is told apart by its environment.
    SCOPED_TRACE(testing::PrintToString(c.environment));
    const RunResult r = box.Run({"--bogus"}, std::nullopt, std::nullopt, c.environment);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.errors, c.errors);
  }
}

}  // namespace
