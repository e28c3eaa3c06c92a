// The notes as data, as a script meets them: every line of JSON Lines is a
// JSON object of the same keys in the same order, the fixture with titles,
// sections and a hidden slide gives what was checked by hand, --skip-hidden
// leaves its hidden slide out in every format, and each format writes its
// own file. The notes are the notes body's text however the part is laid
// out, named or encoded; what cannot be read is said on every route.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"
#include "support/deck_parts.h"
#include "zip_writer.h"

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
  const std::vector<std::string> keys = {"deck",    "slide",  "slide_id", "title",
                                         "section", "hidden", "notes"};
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
      EXPECT_TRUE(object["slide_id"].is_number_integer()) << line;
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

const char kNotesType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";

std::string RelsTo(const std::string& target) {
  return std::string(kXmlDeclaration) +
         "\r\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships\"><Relationship Id=\"rId2\" Type=\"" +
         kNotesType + "\" Target=\"" + target + "\"/></Relationships>";
}

std::string Shape(const std::string& placeholder, const std::string& text) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"" +
         placeholder + "\"/></p:nvPr></p:nvSpPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>" + text +
         "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string NotesOf(const std::string& shapes, const std::string& lineEnd = "\r\n") {
  return std::string(kXmlDeclaration) + lineEnd +
         "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld>"
         "<p:spTree>" +
         shapes + "</p:spTree></p:cSld></p:notes>";
}

std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// A deck of one slide whose relationship part links `target`, and its parts.
std::string OneSlideDeck(const std::string& target, std::vector<ZipEntry> parts) {
  parts.insert(parts.begin(), {"ppt/slides/_rels/slide1.xml.rels", RelsTo(target)});
  parts.insert(parts.begin(), {"ppt/slides/slide1.xml", TitledSlidePart("")});
  parts.insert(parts.begin(),
               {"ppt/_rels/presentation.xml.rels", PresentationRelsPart({"slides/slide1.xml"})});
  parts.insert(parts.begin(), {"ppt/presentation.xml", PresentationPart(1)});
  parts.insert(parts.begin(), {"[Content_Types].xml", std::string(kXmlDeclaration) + "<Types/>"});
  return BuildZip(parts);
}

// JSON notes are the notes body's own text, whatever comes before it, the
// part's name, encoding or line structure; the notes file's text of a deck
// with header and date shapes before the body holds the body too.
TEST(DataFormatsTest, NotesAreTheNotesBodysText) {
  const std::string body = Shape("body", "Real notes");
  const struct {
    const char* name;
    std::string deck;
    std::string text;  // the notes file's notes line; empty: not compared
  } cases[] = {
      {"HeaderAndDateBeforeTheBody",
       OneSlideDeck("../notesSlides/notesSlide1.xml",
                    {{"ppt/notesSlides/notesSlide1.xml",
                      NotesOf(Shape("hdr", "Header") + Shape("dt", "6/18/2008") + body +
                              Shape("ftr", "Footer") + Shape("sldNum", "1"))}}),
       "Real notes"},
      {"RenamedAndEscaped",
       OneSlideDeck("/ppt/other/real%20notes.xml",
                    {{"ppt/other/real notes.xml", NotesOf(Shape("body", "Real notes"))}}),
       ""},
      {"Utf16WithItsMark",
       OneSlideDeck("../notesSlides/notesSlide1.xml",
                    {{"ppt/notesSlides/notesSlide1.xml",
                      Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") +
                          Utf16(NotesOf(body, "").substr(std::string(kXmlDeclaration).size()))}}),
       ""},
      {"OneLineEndingInALineFeed",
       OneSlideDeck("../notesSlides/notesSlide1.xml",
                    {{"ppt/notesSlides/notesSlide1.xml", NotesOf(body, "") + "\n"}}),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path decks = box.root() / "decks";
    box.Write("decks/talk.pptx", c.deck);

    const RunResult json =
        box.Run({"-c", "--format=jsonl", "talk.pptx"}, std::nullopt, decks, kEnglish);
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_EQ(json.errors, "");
    EXPECT_EQ(Json::parse(json.out)["notes"], "Real notes") << json.out;
    if (!c.text.empty()) {
      const RunResult text = box.Run({"-c", "talk.pptx"}, std::nullopt, decks, kEnglish);
      EXPECT_EQ(text.exitStatus, 0) << text.errors;
      EXPECT_TRUE(SameBytes(text.out, msg::Header(1) + c.text + "\r\n\r\n"));
    }
  }
}

class NotesProblemsTest : public testing::TestWithParam<Route> {};

// A linked notes part that is not there is said, naming the part, in every
// format on every route (exit status 2), and the notes are written with the
// text format's marker, or null; bytes that are no UTF-8 are said where the
// notes are read as XML, and stand as U+FFFD.
TEST_P(NotesProblemsTest, MissingPartsAndBadBytesAreSaid) {
  Sandbox box(GetParam());
  const fs::path decks = box.root() / "decks";
  std::vector<ZipEntry> parts = MiniDeck({{"Good"}, {"Gone"}, {"Bad"}});
  std::erase_if(parts,
                [](const ZipEntry& e) { return e.name == "ppt/notesSlides/notesSlide2.xml"; });
  const std::string bad =
      NotesPart({"a\xFF"
                 "b"});
  for (ZipEntry& e : parts)
    if (e.name == "ppt/notesSlides/notesSlide3.xml") e.data = bad;
  box.Write("decks/talk.pptx", BuildZip(parts));
  const std::string missing = msg::Line("talk.pptx",
                                        "linked notes part missing or unreadable: "
                                        "ppt/notesSlides/notesSlide2.xml");
  const std::string replaced =
      msg::Line("talk.pptx",
                "bytes not valid in the notes part's encoding, replaced by U+FFFD: "
                "ppt/notesSlides/notesSlide3.xml");
  const struct {
    const char* format;
    const char* extension;
    std::string errors;
    std::string notes;
  } cases[] = {
      {"jsonl", ".jsonl", missing + replaced,
       "{\"deck\":\"talk.pptx\",\"slide\":1,\"slide_id\":256,\"title\":null,\"section\":null,"
       "\"hidden\":false,"
       "\"notes\":\"Good\"}\n"
       "{\"deck\":\"talk.pptx\",\"slide\":2,\"slide_id\":257,\"title\":null,\"section\":null,"
       "\"hidden\":false,"
       "\"notes\":null}\n"
       "{\"deck\":\"talk.pptx\",\"slide\":3,\"slide_id\":258,\"title\":null,\"section\":null,"
       "\"hidden\":false,"
       "\"notes\":\"a\xEF\xBF\xBD"
       "b\"}\n"},
      {"markdown", ".md", missing + replaced,
       "## Slide 1\n\nGood\n\n## Slide 2\n\n"
       "\\[Orvindalmquessa error: notesSlide\\*.xml is not found.\\]\n\n"
       "## Slide 3\n\na\xEF\xBF\xBD"
       "b\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const RunResult r =
        box.Run({std::string("--format=") + c.format, "talk.pptx"}, std::nullopt, decks, kEnglish);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_TRUE(
        SameBytes(ReadWholeFile(decks / (std::string("talk.pptx") + c.extension)), c.notes));
  }
  // The notes file's text, of a deck without the bad bytes it cannot convert.
  std::erase_if(parts, [](const ZipEntry& e) { return e.name.find("3.xml") != std::string::npos; });
  box.Write("decks/talk.pptx", BuildZip(parts));
  const RunResult text = box.Run({"talk.pptx"}, std::nullopt, decks, kEnglish);
  EXPECT_EQ(text.exitStatus, 2);
  EXPECT_EQ(text.errors, missing);
  EXPECT_TRUE(
      SameBytes(ReadWholeFile(decks / "talk.pptx.txt"),
                msg::Header(1) + "Good\r\n\r\n" + msg::Header(2) + msg::kNotesNotFound + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Routes, NotesProblemsTest, testing::ValuesIn(kAllRoutes),
                         [](const testing::TestParamInfo<Route>& info) {
                           return RouteName(info.param);
                         });

// -c names each deck before its notes whenever more than one argument was
// given or -r was used, even when only one turned out to be a deck; JSON
// Lines name their deck on every line and take no header, which would be
// no JSON.
TEST(DataFormatsTest, StreamedNotesNameTheirDeck) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  box.Write("decks/good.pptx", BuildZip(MiniDeck({{"Good"}})));
  const struct {
    const char* format;
    std::string head;
  } cases[] = {
      {"text", "==> good.pptx <==\r\n"},
      {"markdown", "<!-- good.pptx -->\n\n"},
      {"jsonl", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string format = std::string("--format=") + c.format;
    const RunResult one = box.Run({"-c", format, "good.pptx"}, std::nullopt, decks, kEnglish);
    ASSERT_EQ(one.exitStatus, 0) << one.errors;
    const RunResult two =
        box.Run({"-c", format, "good.pptx", "missing.pptx"}, std::nullopt, decks, kEnglish);
    EXPECT_EQ(two.exitStatus, 1);
    EXPECT_EQ(two.errors, msg::Line("missing.pptx", "No such file or directory"));
    EXPECT_TRUE(SameBytes(two.out, c.head + one.out));
  }
}

}  // namespace
