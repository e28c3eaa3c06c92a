#include "written.h"

#include <gtest/gtest.h>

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

}  // namespace
