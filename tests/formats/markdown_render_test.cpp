// The Markdown of hostile notes, titles and section names, rendered by a
// CommonMark reader (pandoc, read into its document tree), shows exactly
// their characters: nothing but headings and paragraphs of plain text and
// line breaks comes out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "written.h"

namespace {

using Json = nlohmann::json;

// The text of inline elements; any other element than plain text, a space
// or a line break shows as «Name», which no expectation holds.
std::string InlineText(const Json& inlines) {
  std::string text;
  for (const Json& element : inlines) {
    const std::string type = element["t"];
    if (type == "Str")
      text += element["c"].get<std::string>();
    else if (type == "Space")
      text += ' ';
    else if (type == "LineBreak")
      text += '\n';
    else
      text += "\xC2\xAB" + type + "\xC2\xBB";
  }
  return text;
}

// Each block as "# text" (heading level 1), "## text" or "text" (paragraph).
std::vector<std::string> Blocks(const Json& document) {
  std::vector<std::string> blocks;
  for (const Json& block : document["blocks"]) {
    const std::string type = block["t"];
    if (type == "Header")
      blocks.push_back(std::string(block["c"][0].get<int>(), '#') + " " +
                       InlineText(block["c"][2]));
    else if (type == "Para")
      blocks.push_back(InlineText(block["c"]));
    else
      blocks.push_back("\xC2\xAB" + type + "\xC2\xBB");
  }
  return blocks;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

TEST(MarkdownRendering, ShowsExactlyTheCharacters) {
  if (std::system("pandoc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is missing";
  const std::string hostile[] = {
      "<script>alert(1)</script>",
      "<img src=x onerror=alert(1)>",
      "<!-- x --> what follows",
      "<pre>",
      "<TABLE>",
      "<br />",
      "a<br/>b <b>bold</b> <http://auto.link> <me@example.com>",
      "```",
      "~~~",
      "``` python\ncode\n```",
      "`code` and ``more``",
      "    indented code",
      "\tTabbed\tand\t\ttabs",
      "- item\n+ item\n* item",
      "1. one\n2) two\n123456789. many",
      "> quote\n>> nested",
      "# heading\n###### six",
      "Issue #",
      "C# and F# ##",
      "***\n---\n___\n- - -\n* * *",
      "line\n===",
      "line\n---",
      "| a | b |\n|---|:-:|\n| 1 | 2 |",
      "a | b\n--|--",
      "*emphasis* _under_ **strong** __s__ ~~strike~~ snake_case_name",
      "&amp; &lt; &#65; &#x41; &#X41; &copy; &CounterClockwiseContourIntegral; & alone R&D &;",
      "&amp&#;&#x;&#65",
      "\\* \\\\ back\\slash\\",
      "ends with a backslash\\",
      "[link](http://x) ![img](y) [ref]\n[ref]: http://x",
      "[^1] footnote\n[^1]: note",
      "trailing spaces   ",
      "  leading and  double   spaces ",
      "two spaces before a break  \nnext",
      "empty\n\nline inside",
      "\nstarts with a break",
      "\\",
      "*",
      "-",
      "<",
      "&",
      "#",
      "=",
      "Unicode: \xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
  };
  std::vector<SlideRecord> slides;
  std::vector<std::string> expected;
  int number = 0;
  for (const std::string& text : hostile) {
    ++number;
    DataNotes notes;
    notes.text = text + "\nsecond paragraph " + text;
    notes.paragraphEnds = {text.size()};
    slides.push_back({number, text, text, number % 2 == 0, notes});
    expected.push_back("# " + OneLine(text));
    expected.push_back("## Slide " + std::to_string(number) + ": " + OneLine(text) +
                       (number % 2 == 0 ? " (hidden)" : ""));
    expected.push_back(text);
    expected.push_back("second paragraph " + text);
  }
  TempFolder folder;
  const std::string markdown = folder.Write("notes.md", Markdown("", slides));
  const std::string rendered = folder.path() + "notes.json";
  ASSERT_EQ(std::system(
                ("pandoc -f commonmark -t json -o '" + rendered + "' '" + markdown + "'").c_str()),
            0);
  const std::vector<std::string> blocks = Blocks(Json::parse(ReadWholeFile(rendered)));
  ASSERT_EQ(blocks.size(), expected.size()) << ReadWholeFile(markdown);
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i], expected[i]);
}

}  // namespace
