#include "written.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

SlideRecord Record(int number, std::optional<std::string> title, std::optional<std::string> section,
                   bool hidden, std::optional<std::string> notes,
                   std::optional<std::int64_t> slideId = std::nullopt) {
  SlideRecord record{number, std::move(title), std::move(section), hidden, std::nullopt};
  record.slideId = slideId;
  if (notes) record.notes = DataNotes{*notes, {}};
  return record;
}

TEST(JsonLinesTest, OneObjectPerSlideKeysInOrder) {
  const std::vector<SlideRecord> slides = {
      Record(1, "Welcome", "Intro", false, "Hello\nworld", 2147483647),
      Record(2, std::nullopt, std::nullopt, true, ""),
      Record(3, "T", std::nullopt, false, std::nullopt),
  };
  EXPECT_EQ(
      JsonLines("decks/talk.pptx", slides),
      "{\"deck\":\"decks/talk.pptx\",\"slide\":1,\"slide_id\":2147483647,"
      "\"title\":\"Welcome\",\"section\":\"Intro\","
      "\"hidden\":false,\"notes\":\"Hello\\nworld\"}\n"
      "{\"deck\":\"decks/talk.pptx\",\"slide\":2,\"slide_id\":null,\"title\":null,\"section\":null,"
      "\"hidden\":true,\"notes\":\"\"}\n"
      "{\"deck\":\"decks/"
      "talk.pptx\",\"slide\":3,\"slide_id\":null,\"title\":\"T\",\"section\":null,"
      "\"hidden\":false,\"notes\":null}\n");
  EXPECT_EQ(JsonLines("talk.pptx", {}), "");
}

TEST(JsonLinesTest, TextIsEscapedOnlyWhereJsonMustBe) {
  struct Case {
    std::string text;
    std::string json;
  } cases[] = {
      {"say \"hi\" \\ /", "say \\\"hi\\\" \\\\ /"},
      {"tab\tcr\rnul\x01", "tab\\tcr\\rnul\\u0001"},
      {"\b\f\x1F\x7F\n", "\\b\\f\\u001f\x7F\\n"},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xE2\x98\xBA",
       "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xE2\x98\xBA"},
      // A file name in another encoding still gives valid UTF-8.
      {"caf\xE9.pptx", "caf\xEF\xBF\xBD.pptx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonLines(c.text, {Record(1, c.text, c.text, false, c.text)}),
              "{\"deck\":\"" + c.json + "\",\"slide\":1,\"slide_id\":null,\"title\":\"" + c.json +
                  "\",\"section\":\"" + c.json + "\",\"hidden\":false,\"notes\":\"" + c.json +
                  "\"}\n")
        << c.json;
  }
}

TEST(JsonLinesTest, NotesEscapedAsTheJsonLibraryWouldWhereverTheByteFalls) {
  // The notes are scanned a word of eight bytes at a time: each byte that
  // must be escaped is put at every offset across three words, among bytes
  // whose low seven bits are those of '"', '\\' or a control character.
  const std::string lookalikes =
      "\xC2\xA2\xDC\x9C\xC3\x9F\xC2\x80";  // 0xA2, 0xDC, 0x9C, 0x9F, 0x80
  for (const char special : {'"', '\\', '\n', '\x01', '\x1F', '\0'}) {
    for (std::size_t at = 0; at < 24; ++at) {
      std::string notes = lookalikes + std::string(24, 'a') + lookalikes;
      notes[lookalikes.size() + at] = special;
      const std::string line =
          JsonLines("d", {Record(1, std::nullopt, std::nullopt, false, notes)});
      const std::size_t value = line.find("\"notes\":") + std::string("\"notes\":").size();
      EXPECT_EQ(line.substr(value), nlohmann::json(notes).dump() + "}\n")
          << int(special) << " at " << at;
    }
  }
}

// Lines whose text is all UTF-8 are written without the JSON library: each
// must still be what the library writes, field by field, and a line with
// bytes that are no UTF-8 anywhere gets them replaced as before.
TEST(JsonLinesTest, EveryLineAsTheJsonLibraryWritesIt) {
  using Json = nlohmann::ordered_json;
  const auto orNull = [](const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
  };
  const std::string bad =
      "a\xFF"
      "b";
  const struct {
    std::string deck;
    SlideRecord slide;
  } cases[] = {
      {"d.pptx", Record(1, "T", "S", false, "n", 256)},
      {"d.pptx", Record(-7, std::nullopt, std::nullopt, true, std::nullopt, -9223372036854775807)},
      {"d.pptx", Record(2147483647, "", "", false, "", 0)},
      {"ctl\x01\"\\/\x7F", Record(3, "t\tq\"", "s\n\x1F", true, "\xE6\x97\xA5\r\n")},
      {bad, Record(4, "T", "S", false, "n")},
      {"d", Record(5, bad, "S", false, "n")},
      {"d", Record(6, "T", bad, false, "n")},
      {"d", Record(7, "T", "S", false, bad)},
  };
  for (const auto& c : cases) {
    Json line;
    line["deck"] = c.deck;
    line["slide"] = c.slide.number;
    line["slide_id"] = c.slide.slideId ? Json(*c.slide.slideId) : Json(nullptr);
    line["title"] = orNull(c.slide.title);
    line["section"] = orNull(c.slide.section);
    line["hidden"] = c.slide.hidden;
    line["notes"] = c.slide.notes ? Json(c.slide.notes->text) : Json(nullptr);
    EXPECT_EQ(JsonLines(c.deck, {c.slide}),
              line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n")
        << c.slide.number;
  }
}

}  // namespace
