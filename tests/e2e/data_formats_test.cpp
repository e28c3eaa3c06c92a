// The notes as data, as a script meets them: every line of JSON Lines is a
// JSON object of the same keys in the same order, the fixture with titles,
// sections and a hidden slide gives what was checked by hand, --skip-hidden
// leaves its hidden slide out in every format, and each format writes its
// own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"

namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kEnglish = {"LANG=C.UTF-8"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The slides of a notes file, by its headers.
int SlidesOf(const std::string& notesText) {
  int slides = 0;
  for (std::size_t at = 0; (at = notesText.find("############### Slide ", at)) != std::string::npos;
       ++at)
    ++slides;
  return slides;
}

TEST(DataFormatsTest, JsonLinesOfEveryFixtureDeckParseWithTheSameKeys) {
  const std::vector<std::string> keys = {"deck", "slide", "title", "section", "hidden", "notes"};
  Sandbox box(Sandbox::Libraries::None);
  for (const std::string& deck : FixtureDecks()) {
    SCOPED_TRACE(deck);
    box.CopyFixture(deck, "decks/" + deck);

    const RunResult r =
        box.Run({"-c", "--format=jsonl", deck}, std::nullopt, box.root() / "decks", kEnglish);

    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_TRUE(r.out.ends_with("\n"));
    const std::vector<std::string> lines = Lines(r.out);
    EXPECT_EQ(static_cast<int>(lines.size()),
              SlidesOf(ReadWholeFile(FixturePath(deck + ".expected.txt"))));
    int slide = 0;
    for (const std::string& line : lines) {
      Json object;
      ASSERT_NO_THROW(object = Json::parse(line)) << line;
      ASSERT_TRUE(object.is_object()) << line;
      std::vector<std::string> seen;
      for (const auto& item : object.items()) seen.push_back(item.key());
      EXPECT_EQ(seen, keys) << line;
      EXPECT_EQ(object["deck"], deck);
      EXPECT_EQ(object["slide"], ++slide);
      EXPECT_TRUE(object["title"].is_string() || object["title"].is_null()) << line;
      EXPECT_TRUE(object["section"].is_string() || object["section"].is_null()) << line;
      EXPECT_TRUE(object["hidden"].is_boolean()) << line;
      EXPECT_TRUE(object["notes"].is_string() || object["notes"].is_null()) << line;
    }
  }
  EXPECT_FALSE(box.ScratchLeft());
}

TEST(DataFormatsTest, SectionsAndHiddenSlideAsCheckedByHand) {
  const std::string deck = "sections-hidden.pptx";
  Sandbox box(Sandbox::Libraries::None);
  box.CopyFixture(deck, "decks/" + deck);

  const RunResult r =
      box.Run({"-c", "--format=jsonl", deck}, std::nullopt, box.root() / "decks", kEnglish);

  ASSERT_EQ(r.exitStatus, 0) << r.errors;
  const std::vector<std::string> got = Lines(r.out);
  const std::vector<std::string> expected =
      Lines(ReadWholeFile(FixturePath(deck + ".expected.jsonl")));
  ASSERT_EQ(got.size(), expected.size()) << r.out;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Json g = Json::parse(got[i]), e = Json::parse(expected[i]);
    for (const char* key : {"slide", "title", "section", "hidden"})
      EXPECT_EQ(g[key], e[key]) << key;
    EXPECT_EQ(g, e);
  }
}

// Each format to its own file beside the deck, and to standard output
// with -c; --skip-hidden leaves slide 3 out of each, slide 4 keeping its number.
TEST(DataFormatsTest, EveryFormatWritesItsFileAndSkipsHiddenSlides) {
  const std::string deck = "sections-hidden.pptx";
  const struct {
    const char* format;
    const char* extension;
    std::string slide3;  // what shows slide 3
    std::string slide4;
  } cases[] = {
      {"text", ".txt", msg::Header(3), msg::Header(4)},
      {"jsonl", ".jsonl", "\"slide\":3,", "\"slide\":4,"},
      {"markdown", ".md", "## Slide 3", "## Slide 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path decks = box.root() / "decks";
    box.CopyFixture(deck, "decks/" + deck);
    const std::string format = std::string("--format=") + c.format;

    const RunResult all = box.Run({format, deck}, std::nullopt, decks, kEnglish);
    ASSERT_EQ(all.exitStatus, 0) << all.errors;
    const std::string written = ReadWholeFile(decks / (deck + c.extension));
    EXPECT_NE(written.find(c.slide3), std::string::npos) << written;
    EXPECT_NE(written.find(c.slide4), std::string::npos) << written;

    const RunResult skipped =
        box.Run({"-c", "--skip-hidden", format, deck}, std::nullopt, decks, kEnglish);
    ASSERT_EQ(skipped.exitStatus, 0) << skipped.errors;
    EXPECT_EQ(skipped.out.find(c.slide3), std::string::npos) << skipped.out;
    EXPECT_NE(skipped.out.find(c.slide4), std::string::npos) << skipped.out;

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(decks))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{deck, deck + c.extension}));
  }
}

TEST(DataFormatsTest, UnknownFormatIsAUsageError) {
  Sandbox box(Sandbox::Libraries::None);
  box.CopyFixture("sections-hidden.pptx", "decks/talk.pptx");

  const RunResult r =
      box.Run({"--format=x", "talk.pptx"}, std::nullopt, box.root() / "decks", kEnglish);

  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.errors, msg::Line("invalid format 'x' (name text, jsonl or markdown)") +
                          "Try 'orvindalmquessa --help' for more information.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(box.root() / "decks/talk.pptx.txt"));
}

}  // namespace
