// The Markdown of hostile notes, titles and section names, rendered by
// pandoc's own Markdown reader, its CommonMark reader and its GitHub reader
// (each read into its document tree), shows exactly their characters:
// nothing but headings and paragraphs of plain text and line breaks comes
// out, and the text is the text typed.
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
// or a line break shows as «Name», which no expectation holds. A reader
// that links bare addresses (GitHub's) may make a link of one: its text
// must be the address as typed.
std::string InlineText(const Json& inlines, bool linksAddresses) {
  std::string text;
  for (const Json& element : inlines) {
    const std::string type = element["t"];
    if (type == "Str")
      text += element["c"].get<std::string>();
    else if (type == "Space")
      text += ' ';
    else if (type == "LineBreak")
      text += '\n';
    else if (type == "Link" && linksAddresses)
      text += InlineText(element["c"][1], false);
    else
      text += "\xC2\xAB" + type + "\xC2\xBB";
  }
  return text;
}

// Each block as "# text" (heading level 1), "## text" or "text" (paragraph).
std::vector<std::string> Blocks(const Json& document, bool linksAddresses) {
  std::vector<std::string> blocks;
  for (const Json& block : document["blocks"]) {
    const std::string type = block["t"];
    if (type == "Header")
      blocks.push_back(std::string(block["c"][0].get<int>(), '#') + " " +
                       InlineText(block["c"][2], linksAddresses));
    else if (type == "Para")
      blocks.push_back(InlineText(block["c"], linksAddresses));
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

// Renders the Markdown file through `reader` and compares its blocks with
// the expected ones up to the first that differs (a block that a reader
// splits or joins shifts all that follow).
void ExpectTyped(const std::string& reader, const std::string& markdown,
                 const std::vector<std::string>& expected) {
  SCOPED_TRACE(reader);
  const std::string rendered = markdown + "." + reader + ".json";
  ASSERT_EQ(
      std::system(
          ("pandoc -f " + reader + " -t json -o '" + rendered + "' '" + markdown + "'").c_str()),
      0);
  const std::vector<std::string> blocks =
      Blocks(Json::parse(ReadWholeFile(rendered)), reader == "gfm");
  for (std::size_t i = 0; i < blocks.size() && i < expected.size(); ++i)
    ASSERT_EQ(blocks[i], expected[i]) << "block " << i;
  ASSERT_EQ(blocks.size(), expected.size());
}

TEST(MarkdownRendering, ShowsExactlyTheCharactersUnderEachReader) {
  if (std::system("pandoc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is missing";
  const std::string hostile[] = {
      // Raw HTML, comments and autolinks.
      "<script>alert(1)</script>",
      "<img src=x onerror=alert(1)>",
      "<!-- x --> what follows",
      "<!-- c -->",
      "<pre>",
      "<TABLE>",
      "<br />",
      "a<br/>b <b>bold</b> <http://auto.link> <me@example.com>",
      "<div>\nblock\n</div>",
      // Bare addresses (links under GitHub's reader, with their text).
      "http://example.com/a_b_c and www.example.com, mail me@example.com.",
      // An address that a character reference follows (spaces, a tab, a
      // curly quote), which GitHub's reader would take in undecoded.
      "www.example.com  two spaces https://example.com/\tx.www.example.com"
      "\xE2\x80\x9Cq\xE2\x80\x9D ftp://a.b ",
      // Code.
      "```",
      "~~~",
      "``` python\ncode\n```",
      "`code` and ``more``",
      "`x`{=html} `y`{.class}",
      "```{=latex}\n\\relax\n```",
      "    indented code",
      "\tTabbed\tand\t\ttabs",
      // Lists of every kind.
      "- item\n+ item\n* item",
      "1. one\n2) two\n123456789. many",
      "#. auto\n#) auto",
      "i. roman\nii) roman\niv. roman\nIV) ROMAN\n(iii) roman",
      "a. letter\nB)  Letter\n(c) letter\nA.  Two spaces",
      "(1) parenthesised\n(@) example\n(@good) labelled\n@good refers",
      "- [ ] task\n- [x] done",
      "term\n: definition\n~ also",
      "term\n:   definition",
      "Mr. Smith, e.g. this p.e.g. x...Mr. iv.Dr. x (cf. that) i.e. so, Dr.\nNo p.\t5 Ph.D. x.Mr. "
      "\xC3\xA9Mr. end.",
      // Quotes and blocks.
      "> quote\n>> nested",
      "| line block\n| kept",
      "::: warning\ndiv\n:::",
      "::::: {.note}\n:::::",
      // Headings, attributes, breaks and underlines.
      "# heading\n###### six",
      "Issue #",
      "C# and F# ##",
      "Learn C#",
      "Heading {#id}",
      "Heading {.unnumbered}",
      "Heading {-}",
      "Heading {#id}  ",
      "Heading {#id} ##",
      "{#only}",
      "[span]{.class} [link](x){#id}",
      "***\n---\n___\n- - -\n* * *",
      "line\n===",
      "line\n---",
      // Tables.
      "| a | b |\n|---|:-:|\n| 1 | 2 |",
      "a | b\n--|--",
      "+---+---+\n| a | b |\n+===+===+",
      "  Right     Left\n-------     ------\n     12     12",
      "-------------\nmultiline\n-------------",
      "Table: caption",
      "%title block\n% author",
      "---\ntitle: yaml\n---",
      // Emphasis, super- and subscripts, strikeout, math.
      "*emphasis* _under_ **strong** __s__ ~~strike~~ snake_case_name",
      "^sup^ and ~sub~ and H~2~O and 2^10^",
      "$x^2$ and $$y$$ and \\(z\\) cost $5 or $6, $1$2 and $5x$6 $$3$$4",
      "$a\n$ b\n\n$",
      // Smart punctuation: dashes, ellipses, quotes.
      "a -- b --- c ---- d - e",
      "wait... for . . . it.... or.....",
      "\"double\" 'single' don't rock 'n' roll '90s",
      "\xE2\x80\x9C"
      "curly\xE2\x80\x9D \xE2\x80\x98"
      "curly\xE2\x80\x99 don\xE2\x80\x99t "
      "\xE2\x80\x9C"
      "across\nlines\xE2\x80\x9D",
      "\xE2\x80\x9E"
      "low\xE2\x80\x9C \xC2\xAB"
      "guillemets\xC2\xBB",
      "\xC2\x93"
      "c1\xC2\x94 \xC2\x91"
      "c1\xC2\x92",
      // Citations, notes, references and emoji.
      "@cite [@cite, p. 1] [-@cite] me@example.com x@a@b _@x \xC3\xA9@x \xE2\x80\x94@x",
      "[^1] footnote\n[^1]: note",
      "^[inline note]",
      "[link](http://x) ![img](y) [ref]\n[ref]: http://x",
      "![alone](pic.png)",
      ":smile: :+1: 12:30:45 a:b: :",
      // TeX.
      "\\newcommand{\\x}{y}\n\\x",
      "\\begin{equation}\nx\n\\end{equation}",
      "\\alpha \\LaTeX{} \\ no-break",
      // Character references.
      "&amp; &lt; &#65; &#x41; &#X41; &copy; &CounterClockwiseContourIntegral; & alone R&D &;",
      "&amp&#;&#x;&#65",
      "&ldquo;named&rdquo;",
      // Backslashes.
      "\\* \\\\ back\\slash\\",
      "ends with a backslash\\\nand goes on\\",
      "\\\xC3\xA9 \\\xE2\x80\x9C \\ ",
      // Spaces.
      "trailing spaces   ",
      "  leading and  double   spaces ",
      "two spaces before a break  \nnext",
      "empty\n\nline inside",
      "\nstarts with a break",
      "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph\xC2\x85next",
      "no\xC2\xA0"
      "break \xE2\x80\x83"
      "em\xE3\x80\x80ideographic",
      // Lone characters.
      "\\",
      "*",
      "-",
      "+",
      "<",
      "&",
      "#",
      "=",
      ":",
      "|",
      "\"",
      "'",
      "@",
      "$",
      "^",
      "~",
      "{",
      ".",
      "(",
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
  for (const char* reader : {"markdown", "commonmark", "gfm"})
    ExpectTyped(reader, markdown, expected);
}

}  // namespace
