#include "written.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SlideRecord Slide(int number, std::optional<std::string> title = std::nullopt,
                  std::optional<std::string> section = std::nullopt, bool hidden = false) {
  return SlideRecord{number, std::move(title), std::move(section), hidden, DataNotes{}};
}

// Notes from paragraphs, each with its line breaks as '\n'.
DataNotes Notes(const std::vector<std::string>& paragraphs) {
  DataNotes notes;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) {
      notes.paragraphEnds.push_back(notes.text.size());
      notes.text += '\n';
    }
    notes.text += paragraphs[i];
  }
  return notes;
}

SlideRecord WithNotes(SlideRecord slide, const std::vector<std::string>& paragraphs) {
  slide.notes = Notes(paragraphs);
  return slide;
}

TEST(MarkdownTest, HeadingsAndParagraphs) {
  SlideRecord missing = Slide(5, "Lost notes");
  missing.notes = std::nullopt;
  const std::vector<SlideRecord> slides = {
      WithNotes(Slide(1, "Welcome", "Intro"), {"Hello.", "", "Two lines\nin one paragraph."}),
      Slide(2, std::nullopt, "Intro", true),
      WithNotes(Slide(3, "Details", "Main"), {"  ", "Only this."}),
      Slide(4, "Outside", std::nullopt),
      missing,
      Slide(6, std::nullopt, "Intro"),
  };
  EXPECT_EQ(Markdown("talk.pptx", slides),
            "# Intro\n\n"
            "## Slide 1: Welcome\n\n"
            "Hello.\n\n"
            "Two lines  \nin one paragraph.\n\n"
            "## Slide 2 (hidden)\n\n"
            "# Main\n\n"
            "## Slide 3: Details\n\n"
            "Only this.\n\n"
            "## Slide 4: Outside\n\n"
            "## Slide 5: Lost notes\n\n"
            "# Intro\n\n"
            "## Slide 6\n");
  EXPECT_EQ(Markdown("talk.pptx", {}), "");
}

// Each line of a paragraph escaped on its own, joined by hard line breaks;
// what the escaping makes of each character is rendered in
// markdown_render_test.cpp.
TEST(MarkdownTest, EscapesLineByLine) {
  struct Case {
    std::string notes;
    std::string markdown;
  } cases[] = {
      {"# not a heading", "\\# not a heading"},
      {"   ## three spaces", "&#32;&#32;&#32;## three spaces"},
      {"#hashtag a # b R&D", "\\#hashtag a # b R&D"},
      {"line\n===", "line  \n\\==="},
      {"line\n  ---  ", "line  \n&#32;&#32;\\-\\--&#32;&#32;"},
      {"- item\n*emphasis* <b>html</b> [link](x) &amp;",
       "\\- item  \n\\*emphasis\\* \\<b>html\\</b> \\[link\\](x) \\&amp;"},
      {"cr\r# x\r\ny", "cr  \n\\# x  \ny"},
      // What pandoc's Markdown adds: smart punctuation, sub- and
      // superscripts, math, citations, emoji, lettered lists, attributes.
      {"Mr. Smith... don't -- \"no\" \xE2\x80\x9Cyes\xE2\x80\x9D",
       "Mr\\. Smith\\... don\\'t \\-- \\\"no\\\" &ldquo;yes\xE2\x80\x9D"},
      {"H~2~O 2^10^ $x$ @cite :smile: {.c}",
       "H\\~2\\~O 2\\^10\\^ \\$x\\$ \\@cite \\:smile: \\{.c}"},
      {"iv. roman\n(b) letter\n: term", "iv\\. roman  \n(b\\) letter  \n\\: term"},
      // Punctuation that makes nothing where it stands stays as typed.
      {"R&D, 12:30, a-b, x.y {z} 1.5 (c) e.g.: end. #1 me@example.com $5 ok!",
       "R&D, 12:30, a-b, x.y {z} 1.5 (c) e.g.: end. #1 me@example.com $5 ok!"},
      // Two spaces alone would be a blank line and end the paragraph.
      {"empty\n\nline", "empty  \n\\\nline"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Markdown("", {WithNotes(Slide(1), {c.notes})}), "## Slide 1\n\n" + c.markdown + "\n")
        << c.notes;
  }
}

TEST(MarkdownTest, HeadingsStayOneLineAndKeepTheirText) {
  struct Case {
    std::string title;
    std::string heading;
  } cases[] = {
      {"Issue #", "## Slide 1: Issue \\#"},
      {"Take ##", "## Slide 1: Take \\#\\#"},
      // pandoc's Markdown takes a '#' run at the end for closing marks even
      // after a letter.
      {"C#", "## Slide 1: C\\#"},
      {"C# 1", "## Slide 1: C# 1"},
      {"two\nlines", "## Slide 1: two lines"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Markdown("", {Slide(1, c.title)}), c.heading + "\n") << c.title;
  EXPECT_EQ(Markdown("", {Slide(1, std::nullopt, "###")}), "# \\#\\#\\#\n\n## Slide 1\n");
  EXPECT_EQ(Markdown("", {Slide(1, std::nullopt, "")}), "#\n\n## Slide 1\n");
  EXPECT_EQ(Markdown("", {Slide(1, "Take #", std::nullopt, true)}),
            "## Slide 1: Take \\# (hidden)\n");
}

}  // namespace
