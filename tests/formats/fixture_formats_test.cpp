// The data forms of the fixture decks: their notes hold what the notes file
// holds, and the deck made for them gives exactly its expected output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/byte_output.h"
#include "formats/notes_formats.h"
#include "formats/text/text_notes.h"
#include "notes/deck_walk.h"
#include "support/temp_folder.h"
#include "zipreader/zip_reader.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = FIXTURES_DIR;

class NoProblems : public zipreader::Listener {
 public:
  void Report(zipreader::Problem problem, std::string_view subject, std::string_view) override {
    ADD_FAILURE() << zipreader::ProblemText(problem) << ": " << subject;
  }
};

// A deck unpacked into a folder of its own.
class UnpackedDeck : public DeckParts {
 public:
  explicit UnpackedDeck(const std::string& deck) {
    NoProblems listener;
    zipreader::Extract(deck, folder_.path(), {}, listener);
  }
  platform::FileContentResult Part(std::string_view name) override {
    const std::string path = folder_.path() + std::string(name);
    if (!fs::is_regular_file(path)) return platform::FileContentResult::Of(nullptr);
    return platform::FileContentResult::Of(
        std::make_unique<platform::ReadFileContent>(ReadWholeFile(path)));
  }

 private:
  TempFolder folder_;
};

// Every slide's record as the walk gives it to the data formats.
class Records : public SlideSink {
 public:
  explicit Records(DeckParts& parts) {
    EXPECT_TRUE(WalkDeck(parts, {{.facts = true, .dataNotes = true}}, *this).ok());
  }
  Status Slide(const SlideRecord& slide) override {
    slides.push_back(slide);
    slides.back().notesPart = nullptr;  // gone once the call returns
    return Status::Ok();
  }
  std::vector<SlideRecord> slides;
};

// The deck in the format named `format`, through the walk and the table.
std::string Written(DeckParts& parts, std::string_view format) {
  for (const NotesFormat& f : NotesFormats()) {
    if (f.name != format) continue;
    StringOutput output;
    const std::unique_ptr<NotesWriter> writer =
        f.makeWriter("sections-hidden.pptx", platform::CodePage::Utf8(), output);
    EXPECT_TRUE(WalkDeck(parts, {f.needs}, *writer).ok());
    return output.Take();
  }
  ADD_FAILURE() << "no format " << format;
  return {};
}

// Each slide's notes in a notes file.
std::vector<std::string> NotesFileSlides(const std::string& text) {
  std::vector<std::string> slides;
  const std::regex header("############### Slide [0-9]+ ###############\r\n");
  for (std::sregex_token_iterator it(text.begin(), text.end(), header, -1), end; it != end; ++it)
    slides.push_back(*it);
  slides.erase(slides.begin());  // before the first header
  return slides;
}

void AppendUtf8(unsigned long c, std::string& out) {
  const auto byte = [&](unsigned long b) { out += static_cast<char>(b); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The notes file keeps references as written; a reader decodes them.
std::string Decoded(const std::string& text) {
  static const std::regex reference("&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);");
  std::string out;
  std::size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
    out += text.substr(last, it->position() - last);
    const std::string name = (*it)[1];
    if (name[0] == '#')
      AppendUtf8(std::stoul(name.substr(name[1] == 'x' ? 2 : 1), nullptr, name[1] == 'x' ? 16 : 10),
                 out);
    else
      out += name == "amp"    ? "&"
             : name == "lt"   ? "<"
             : name == "gt"   ? ">"
             : name == "quot" ? "\""
                              : "'";
    last = it->position() + it->length();
  }
  return out + text.substr(last);
}

// The characters of notes with line ends set aside, and the whitespace
// before the first: LibreOffice indents its XML before the notes body, and
// the notes file keeps that as text.
std::string Characters(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  text.erase(0, text.find_first_not_of(" \t"));
  return text;
}

std::vector<std::string> FixtureDecks() {
  std::vector<std::string> decks;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".pptx") && fs::exists(entry.path().string() + ".expected.txt"))
      decks.push_back(name);
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

class FixtureFormatsTest : public testing::TestWithParam<std::string> {};

TEST_P(FixtureFormatsTest, NotesHoldWhatTheNotesFileHolds) {
  UnpackedDeck parts(kFixtures + "/" + GetParam());
  const std::vector<SlideRecord> records = Records(parts).slides;
  const std::vector<std::string> expected =
      NotesFileSlides(ReadWholeFile(kFixtures + "/" + GetParam() + ".expected.txt"));

  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("slide " + std::to_string(i + 1));
    EXPECT_EQ(records[i].number, static_cast<int>(i + 1));
    if (expected[i] == std::string(kNotesNotFoundMarker) + "\r\n") {
      EXPECT_EQ(records[i].notes, std::nullopt);
      continue;
    }
    ASSERT_TRUE(records[i].notes);
    EXPECT_EQ(Characters(records[i].notes->text), Characters(Decoded(expected[i])));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFormatsTest, testing::ValuesIn(FixtureDecks()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The deck made for the data forms, against its JSON Lines checked by hand.
TEST(FixtureDataFormsTest, JsonLines) {
  UnpackedDeck parts(kFixtures + "/sections-hidden.pptx");
  EXPECT_EQ(Written(parts, "jsonl"),
            ReadWholeFile(kFixtures + "/sections-hidden.pptx.expected.jsonl"));
}

TEST(FixtureDataFormsTest, Markdown) {
  UnpackedDeck parts(kFixtures + "/sections-hidden.pptx");
  EXPECT_EQ(Written(parts, "markdown"),
            "# Opening & intro\n\n"
            "## Slide 1: Welcome\n\n"
            "Welcome & thanks \xE2\x98\xBA\n\n"
            "First line  \nsecond line\n\n"
            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x8E\xE3\x83\xBC\xE3\x83\x88 "
            "\xE2\x98\xBA\n\n"
            "## Slide 2\n\n"
            "A slide without a title\n\n"
            "# Details\n\n"
            "## Slide 3: Backup figures (hidden)\n\n"
            "Hidden, but its notes count: R&D\n\n"
            "## Slide 4: Questions & answers\n");
}

}  // namespace
