// Decks made by real producers give exactly their expected text read in
// place and through either archiver library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <tuple>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

class FixtureDeckTest : public testing::TestWithParam<std::tuple<std::string, Route>> {};

TEST_P(FixtureDeckTest, WritesTheExpectedTextAndRemovesTheScratchFolder) {
  const auto& [deck, route] = GetParam();
  Sandbox box(route);
  const fs::path path = box.CopyFixture(deck, "decks/" + deck);

  const RunResult r = box.Run({path.string()});

  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(SameBytes(ReadWholeFile(path.string() + ".txt"),
                        ReadWholeFile(FixturePath(deck + ".expected.txt"))));
  EXPECT_FALSE(box.ScratchLeft());
}

std::string CaseName(const testing::TestParamInfo<std::tuple<std::string, Route>>& info) {
  std::string name;
  for (char c : std::get<0>(info.param))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + RouteName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureDeckTest,
                         testing::Combine(testing::ValuesIn(FixtureDecks()),
                                          testing::ValuesIn(kAllRoutes)),
                         CaseName);

// Paths reach every route intact: spaces (the 7-zip32 command quotes
// them), non-ASCII names, text that looks like a switch of that command, and
// a path relative to the working folder.
struct PathCase {
  const char* name;
  const char* programDir;
  const char* deckDir;  // below the sandbox root
  const char* deckName;
  bool relative;  // pass the bare name and run inside deckDir
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class DeckPathTest : public testing::TestWithParam<std::tuple<PathCase, Route>> {};

TEST_P(DeckPathTest, OutputLandsBesideTheDeck) {
  const auto& [c, route] = GetParam();
  Sandbox box(route, c.programDir);
  const std::string fixture = "pptxgenjs-raw.pptx";
  const fs::path path = box.CopyFixture(fixture, std::string(c.deckDir) + "/" + c.deckName);

  const RunResult r = c.relative ? box.Run({c.deckName}, std::nullopt, box.root() / c.deckDir)
                                 : box.Run({path.string()});

  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(SameBytes(ReadWholeFile(path.string() + ".txt"),
                        ReadWholeFile(FixturePath(fixture + ".expected.txt"))));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeckPathTest,
    testing::Combine(
        testing::Values(PathCase{"SpacesAndJapanese", "my programs", "deck folder",
                                 "月例 会議.pptx", false},
                        PathCase{"RelativeToWorkingFolder", "prog", "decks", "talk.pptx", true},
                        PathCase{"SwitchLikeText", "prog", "a -o x", "./-talk.pptx", true}),
        testing::ValuesIn(kAllRoutes)),
    [](const testing::TestParamInfo<std::tuple<PathCase, Route>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + RouteName(std::get<1>(info.param));
    });

// Text goes out as UTF-8 under the C locale too, set or implied; the
// messages are in English there.
TEST(LocaleTest, CLocaleWritesUtf8) {
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{}, {"LANG=C"}, {"LC_ALL=POSIX", "LANG=C.UTF-8"}}) {
    SCOPED_TRACE(testing::PrintToString(env));
    Sandbox box(Route::UnZip);
    const std::string fixture = "pptxgenjs-raw.pptx";
    const fs::path path = box.CopyFixture(fixture, "decks/" + fixture);

    box.Write("notes.ppt", "not a deck");
    const RunResult r = box.Run({path.string(), "notes.ppt"}, std::nullopt, std::nullopt, env);

    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.errors, msg::Line("notes.ppt", msg::en::kRejected));
    EXPECT_TRUE(SameBytes(ReadWholeFile(path.string() + ".txt"),
                          ReadWholeFile(FixturePath(fixture + ".expected.txt"))));
  }
}

// Under a locale whose character set lacks some of the notes' characters
// (Latin-1, made for the case with localedef), each lacking character
// becomes one "?", and each deck says once how many it replaced; decks on
// threads of their own, converting at the same time, count their own and
// keep their text.
// A Latin-1 locale made with localedef in the sandbox, for LOCPATH; empty
// when none can be made here.
fs::path MakeLatin1Locale(const Sandbox& box) {
  const fs::path locales = box.root() / "locales";
  fs::create_directories(locales);
  const std::string make = "localedef -c -i en_US -f ISO-8859-1 '" +
                           (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
  return std::system(make.c_str()) == 0 ? locales : fs::path();
}

TEST(LocaleTest, CharactersTheLocaleLacksAreReplacedAndCountedPerDeck) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path locales = MakeLatin1Locale(box);
  if (locales.empty()) GTEST_SKIP() << "no Latin-1 locale can be made here";
  constexpr int kSlides = 1000;
  const std::vector<std::vector<std::string>> a(kSlides, {"日本語 café", "☺ ok"});
  const std::vector<std::vector<std::string>> b(kSlides, {"한국 déjà"});
  std::string aNotes, bNotes;
  for (int k = 1; k <= kSlides; ++k) {
    aNotes += msg::Header(k) + "??? caf\xE9\r\n? ok\r\n\r\n";
    bNotes += msg::Header(k) + "?? d\xE9j\xE0\r\n\r\n";
  }
  box.Write("decks/a.pptx", BuildZip(MiniDeck(a)));
  box.Write("decks/plain.pptx", BuildZip(MiniDeck({{"café"}})));
  box.Write("decks/b.pptx", BuildZip(MiniDeck(b)));
  const fs::path decks = box.root() / "decks";

  const RunResult r = box.Run({"-j", "3", "a.pptx", "plain.pptx", "b.pptx"}, std::nullopt, decks,
                              {"LANG=en_US.ISO-8859-1", "LOCPATH=" + locales.string()});

  const std::string replaced =
      " characters have no place in the locale's character set and were replaced by '?'";
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.errors, msg::Line("a.pptx", std::to_string(4 * kSlides) + replaced) +
                          msg::Line("b.pptx", std::to_string(2 * kSlides) + replaced));
  EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "a.pptx.txt"), aNotes));
  EXPECT_TRUE(
      SameBytes(ReadWholeFile(decks / "plain.pptx.txt"), msg::Header(1) + "caf\xE9\r\n\r\n"));
  EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "b.pptx.txt"), bNotes));
}

// A locale that is not UTF-8 does not hold -j back: each thread converts
// through a handle of its own, so -j 4 runs on four threads (counted under
// strace, where there is one) and writes the notes -j 1 writes.
TEST(LocaleTest, JobsRunOnThreadsUnderALatin1Locale) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path locales = MakeLatin1Locale(box);
  if (locales.empty()) GTEST_SKIP() << "no Latin-1 locale can be made here";
  for (int d = 0; d < 8; ++d) {
    const std::vector<std::vector<std::string>> slides(
        300, {"déjà vu " + std::to_string(d), "日本語 ☺", "naïve café"});
    box.Write("decks/d" + std::to_string(d) + ".pptx", BuildZip(MiniDeck(slides)));
  }
  fs::create_directories(box.root() / "one");
  fs::create_directories(box.root() / "four");
  const std::vector<std::string> environment = {"LC_ALL=en_US.ISO-8859-1",
                                                "LOCPATH=" + locales.string()};
  const RunResult one =
      box.Run({"-j", "1", "-r", "-o", "one", "decks"}, std::nullopt, std::nullopt, environment);
  ASSERT_FALSE(one.timedOut);
  EXPECT_EQ(one.exitStatus, 2) << one.errors;  // characters replaced by "?"

  const bool traced = std::system("strace -V >/dev/null 2>&1") == 0;
  const fs::path log = box.root() / "threads.log";
  std::vector<std::string> args = {"-j", "4", "-r", "-o", "four", "decks"};
  RunResult four;
  if (traced) {
    // The leak checker cannot work under ptrace.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> traceEnvironment = environment;
    traceEnvironment.push_back("ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") +
                               ":detect_leaks=0");
    std::vector<std::string> command = {"strace",
                                        "-f",
                                        "-qq",
                                        "-o",
                                        log.string(),
                                        "-e",
                                        "trace=clone,clone3",
                                        (box.programFolder() / "orvindalmquessa").string()};
    command.insert(command.end(), args.begin(), args.end());
    four = RunCommand("/usr/bin/env", command, box.root(), traceEnvironment);
  } else {
    four = box.Run(args, std::nullopt, std::nullopt, environment);
  }
  ASSERT_FALSE(four.timedOut);
  EXPECT_EQ(four.exitStatus, one.exitStatus);
  EXPECT_EQ(four.errors, one.errors);
  for (int d = 0; d < 8; ++d) {
    const std::string name = "d" + std::to_string(d) + ".pptx.txt";
    const std::string notes = ReadWholeFile(box.root() / "one" / name);
    EXPECT_NE(notes.find("d\xE9j\xE0 vu " + std::to_string(d) + "\r\n??? ?\r\nna\xEFve caf\xE9"),
              std::string::npos)
        << name;
    EXPECT_TRUE(SameBytes(ReadWholeFile(box.root() / "four" / name), notes)) << name;
  }
  if (traced) {
    std::istringstream lines(ReadWholeFile(log));
    int threads = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find("CLONE_THREAD") != std::string::npos && line.find("= -1") == std::string::npos)
        ++threads;
    EXPECT_EQ(threads, 4) << ReadWholeFile(log);
  }
}

}  // namespace
