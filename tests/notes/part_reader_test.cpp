#include "notes/part_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(TextAfterFirstLine, TakesEverythingAfterTheFirstLineEnd) {
  const struct {
    std::string content;
    std::string text;
  } cases[] = {
      {"<?xml?>\r\n<p:notes/>", "<p:notes/>"},                // as PowerPoint writes
      {"<?xml?>\n<p:notes/>", "<p:notes/>"},                  // LF alone ends the first line
      {"<?xml?>\r<p:notes/>", "<p:notes/>"},                  // so does CR alone
      {"<?xml?>\r\n\n<a/>", "\n<a/>"},                        // only one line end is consumed
      {"<?xml?>\r\n<a>x\r\ny</a>\r\n", "<a>x\r\ny</a>\r\n"},  // later line ends are text
      {"<?xml?>\r\n<a/>\x1a<b/>", "<a/>"},                    // 0x1A ends the input
      {"<?xml?>\x1a\r\n<a/>", ""},
      {"<?xml version=\"1.0\"?><p:notes/>", "<p:notes/>"},  // one line, with declaration
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><p:notes/>", "<p:notes/>"},  // after a byte-order mark
      // A mark on a first line that ends changes nothing: that line is skipped.
      {"\xEF\xBB\xBF<?xml?>\r\n<p:notes/>", "<p:notes/>"},
      {"\xEF\xBB\xBF<p:notes/>", ""},
      {"\xEF\xBB<?xml?><p:notes/>", ""},  // only a whole mark is passed over
      {"<?xml version=\"1.0\"", ""},
      {"<p:notes/>", ""},  // one line, no declaration
      {"", ""},
      {"\r\n", ""},
      {std::string("a\r\n\0b", 5), std::string("\0b", 2)},  // bytes are returned unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(TextAfterFirstLine(c.content), c.text) << c.content;
}

}  // namespace
