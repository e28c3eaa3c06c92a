// A progress line cut to the terminal's width: by columns, not bytes, and
// never inside a character.
#include "messages/fit_to_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using messages::FitToColumns;

TEST(FitToColumns, CutsByColumnsAndNeverInsideACharacter) {
  const struct {
    std::string line;
    unsigned columns;
    std::string fitted;
  } cases[] = {
      {"talks/q3.pptx", 5, "talks"},
      {"short", 10, "short"},
      {"anything", 0, ""},
      {"caf\xC3\xA9s", 4, "caf\xC3\xA9"},            // é: two bytes, one column
      {"日本語", 5, "日本"},                         // wide: two columns each
      {"a日本", 2, "a"},                             // a wide character that would pass the edge
      {"\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80"},  // an emoji: four bytes, two columns
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.columns));
    EXPECT_EQ(FitToColumns(c.line, c.columns), c.fitted);
  }
}

}  // namespace
