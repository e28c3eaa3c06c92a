// A writer's whole output for a list of slides, handed over one by one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/byte_output.h"
#include "formats/jsonl_writer.h"
#include "formats/markdown_writer.h"

// Runs one writer over the slides in order and returns the bytes it left in a memory output;
// JsonLines and Markdown only fix the writer type. A slide whose write fails fails the test, but
// the loop goes on.
template <class Writer>
std::string Written(std::string_view deck, const std::vector<SlideRecord>& slides) {
  StringOutput output;
  Writer writer(deck, output);
  for (const SlideRecord& slide : slides) EXPECT_TRUE(writer.Slide(slide).ok());
  return output.Take();
}

inline std::string JsonLines(std::string_view deck, const std::vector<SlideRecord>& slides) {
  return Written<JsonLinesWriter>(deck, slides);
}

inline std::string Markdown(std::string_view deck, const std::vector<SlideRecord>& slides) {
  return Written<MarkdownWriter>(deck, slides);
}
