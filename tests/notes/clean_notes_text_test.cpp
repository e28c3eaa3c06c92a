#include "notes/clean_notes_text.h"

#include <gtest/gtest.h>

#include <string>

#include "notes/utf8_to_ansi.h"
#include "support/code_page.h"
#include "support/expect_status.h"

namespace {

const char kBadCount[] = "カウント文字列不正エラー";

// A notes part's second line, cut down to what the cleaning looks at.
std::string BodyShape(const std::string& paragraphs) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes\"/></p:nvSpPr><p:txBody><a:bodyPr/>"
         "<a:lstStyle/>" +
         paragraphs + "</p:txBody></p:sp>";
}
std::string SlideNumberShape(const std::string& number) {
  return "<p:sp><p:txBody><a:bodyPr/><a:p><a:fld id=\"{B2}\" type=\"slidenum\"><a:rPr "
         "lang=\"ja-JP\"/>"
         "<a:t>" +
         number + "</a:t></a:fld><a:endParaRPr lang=\"ja-JP\"/></a:p></p:txBody></p:sp>";
}
std::string TextRun(const std::string& text) {
  return "<a:r><a:rPr lang=\"ja-JP\" dirty=\"0\"/><a:t>" + text + "</a:t></a:r>";
}
std::string Paragraph(const std::string& runs) { return "<a:p>" + runs + "</a:p>"; }
std::string Notes(const std::string& shapes) {
  return "<p:notes xmlns:a=\"urn:a\" xmlns:p=\"urn:p\"><p:cSld><p:spTree>" + shapes +
         "</p:spTree></p:cSld></p:notes>";
}

template <class T>
void ExpectBadCount(const Result<T>& result) {
  ExpectFailure(result.status, Fault::kOther, kBadCount);
}

class CleanNotesTextTest : public CodePageTest {};

TEST_P(CleanNotesTextTest, KeepsTheNotesBody) {
  const std::string hello = BodyShape(Paragraph(TextRun("Hello")) + Paragraph(TextRun("World")));
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"body then slide number", Notes(hello + SlideNumberShape("7")), "Hello\r\nWorld\r\n"},
      {"slide number then body", Notes(SlideNumberShape("7") + hello), "Hello\r\nWorld\r\n"},
      // Without a slide number the first text body is the notes body.
      {"body only, other text body after", Notes(hello + BodyShape(Paragraph(TextRun("Other")))),
       "Hello\r\nWorld\r\n"},
      {"neither marker", Paragraph(TextRun("a")) + Paragraph(TextRun("b")), "a\r\nb\r\n"},
      {"slide number only", Notes(Paragraph(TextRun("x")) + "<a:fld type=\"slidenum\">9"),
       "x\r\n9"},
      {"entity reference", Paragraph(TextRun("A &amp; B &lt;c&gt;")), "A &amp; B &lt;c&gt;\r\n"},
      {"line break tag inside a paragraph",
       Paragraph(TextRun("A") + "<a:br><a:rPr lang=\"ja-JP\"/></a:br>" + TextRun("B")), "AB\r\n"},
      {"self-closing empty paragraph",
       BodyShape(Paragraph(TextRun("A")) + "<a:p/>" + Paragraph(TextRun("B"))), "A\r\nB\r\n"},
      {"empty paragraph with both tags",
       BodyShape(Paragraph(TextRun("A")) + "<a:p><a:endParaRPr lang=\"ja-JP\"/></a:p>" +
                 Paragraph(TextRun("B"))),
       "A\r\n\r\nB\r\n"},
      {"closing delimiter in an attribute value", Paragraph("<a:r><a:t v=\"1>2\">x</a:t></a:r>"),
       "2\">x\r\n"},
      {"unclosed tag drops the rest", Paragraph(TextRun("a")) + "b<c", "a\r\nb"},
      {"no tags at all", "plain", "plain"},
      // Paragraph ends become CR LF before tags are cut: one inside a tag
      // goes with it, and its '>' closes nothing.
      {"paragraph end inside a tag", "a<b </a:p> c>d</a:p>", "ad\r\n"},
      // A '<' swallowed by a tag costs the text after the last tag, line
      // breaks included.
      {"swallowed '<' drops the tail", "x<y<z>w</a:p>v", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueOf(CleanNotesText(c.text, codePage())), c.expected);
  }
}

// A shape of the notes page's header, date or footer placeholder, as
// PowerPoint writes it when "Header and Footer" is on for notes pages.
std::string PlaceholderShape(const std::string& placeholder, const std::string& text) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"5\" name=\"Placeholder\"/><p:cNvSpPr/><p:nvPr>" +
         placeholder + "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" +
         Paragraph(TextRun(text)) + "</p:txBody></p:sp>";
}

TEST_P(CleanNotesTextTest, LeavesOutHeaderDateAndFooterShapes) {
  const std::string notes = BodyShape(Paragraph(TextRun("Notes")));
  const std::string date = PlaceholderShape("<p:ph type=\"dt\" idx=\"1\"/>", "6/18/2008");
  const std::string header = PlaceholderShape("<p:ph type=\"hdr\" sz=\"quarter\"/>", "Head");
  const std::string footer = PlaceholderShape("<p:ph type='ftr' sz='quarter' idx='4'/>", "Foot");
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"date before the body", Notes(date + notes), "Notes\r\n"},
      {"attributes in another order",
       Notes(PlaceholderShape("<p:ph sz=\"quarter\" type=\"dt\" idx=\"3\"/>", "today") + notes),
       "Notes\r\n"},
      {"all three before, slide number after",
       Notes(header + date + footer + notes + SlideNumberShape("7")), "Notes\r\n"},
      {"slide number first, then the three and the body",
       Notes(SlideNumberShape("7") + header + date + footer + notes), "Notes\r\n"},
      {"after the body", Notes(notes + date + footer), "Notes\r\n"},
      {"a shape with line ends in its tags",
       Notes("<p:sp\r\n><p:nvSpPr><p:nvPr><p:ph\ntype=\"hdr\"/></p:nvPr></p:nvSpPr><p:txBody>" +
             Paragraph(TextRun("Head")) + "</p:txBody></p:sp>" + notes),
       "Notes\r\n"},
      // Only those three placeholders: the body's own, the slide image's and
      // a look-alike name are shapes like any other.
      {"body placeholder kept",
       Notes(PlaceholderShape("<p:ph type=\"body\" idx=\"1\"/>", "Body") + notes), "Body\r\n"},
      {"slide image kept", Notes(PlaceholderShape("<p:ph type=\"sldImg\"/>", "Img") + notes),
       "Img\r\n"},
      {"type value only starts alike",
       Notes(PlaceholderShape("<p:ph type=\"dtx\"/>", "Other") + notes), "Other\r\n"},
      {"prefixed type attribute", Notes(PlaceholderShape("<p:ph x:type=\"dt\"/>", "Other") + notes),
       "Other\r\n"},
      {"placeholder-like tag name",
       Notes(PlaceholderShape("<p:phx type=\"dt\"/>", "Other") + notes), "Other\r\n"},
      // Shape properties share the start of the tag's name but are no shape.
      {"shape properties are no shape", Notes("<p:spPr>x</p:spPr><p:ph type=\"dt\"/>" + notes),
       "xNotes\r\n"},
      // A shape that is never closed stays, and so does the text after it.
      {"unclosed date shape", "<p:sp><p:ph type=\"dt\"/>" + Paragraph(TextRun("d")), "d\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueOf(CleanNotesText(c.text, codePage())), c.expected);
  }
}

TEST_P(CleanNotesTextTest, FailsWhenNothingIsLeftToStrip) {
  ExpectBadCount(CleanNotesText("", codePage()));
  // The cut keeps nothing when the text starts with the body's end.
  ExpectBadCount(CleanNotesText("</p:txBody><p:sp type=\"slidenum\"/>", codePage()));
  ExpectBadCount(CleanNotesText("</p:txBody>rest", codePage()));
}

TEST_P(CleanNotesTextTest, StripTags) {
  struct Case {
    const char* name;
    const char* text;
    const char* open;
    const char* close;
    const char* expected;
  } cases[] = {
      {"tags", "<a>x<b/>y</a>z", "<", ">", "xyz"},
      {"unclosed", "x<y", "<", ">", "x"},
      {"no delimiter", "abc", "<", ">", "abc"},
      // An opening delimiter inside a span makes the count too high: the
      // search then fails and drops the text after the last span.
      {"count exceeds the spans", "x<a<b>yz", "<", ">", "x"},
      {"closing delimiter first", "a>b<c>d", "<", ">", "a>bd"},
      {"longer delimiters", "1{{x}}2{{y}}3", "{{", "}}", "123"},
      // The closing search starts at the opening delimiter itself.
      {"same delimiter both ways", "a|b|c|d", "|", "|", "abcd"},
      // The count is taken on upper-cased copies: "a" occurs twice in AXBAXB,
      // so the second pass finds no "a" and drops "AXb".
      {"count ignores case", "aXbAXb", "a", "b", ""},
      {"delimiter differs only in case", "xAyBz", "a", "b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueOf(StripTags(c.text, c.open, c.close, codePage())), c.expected);
  }
  ExpectBadCount(StripTags("", "<", ">", codePage()));
  ExpectBadCount(StripTags("abc", "", ">", codePage()));
}

TEST_P(CleanNotesTextTest, CountOccurrences) {
  struct Case {
    const char* sub;
    const char* text;
    std::size_t expected;
  } cases[] = {
      {"ab", "aabb", 2},   {"ab", "aaabbb", 3},  {"a", "banana", 3}, {"aa", "aaa", 1},
      {"aa", "aaaa", 2},   {"abc", "aabcbc", 2}, {"<", "x", 0},      {"xyz", "xy", 0},
      {"aba", "ababa", 1}, {"ab", "abab", 2},    {"b", "B", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.text);
    EXPECT_EQ(ValueOf(CountOccurrences(c.sub, c.text, codePage())), c.expected);
  }
  ExpectBadCount(CountOccurrences("", "abc", codePage()));
  ExpectBadCount(CountOccurrences("a", "", codePage()));
}

INSTANTIATE_TEST_SUITE_P(CodePages, CleanNotesTextTest, ::testing::Values("UTF-8", "CP932"));

// Double-byte characters: a second byte never starts a match.
TEST_F(Cp932Test, DoubleByteText) {
  // 0x83 0x40 is a katakana whose second byte is "@".
  EXPECT_EQ(ValueOf(CountOccurrences("@", "\x83\x40", codePage())), 0u);
  EXPECT_EQ(ValueOf(CountOccurrences("@", "\x83\x40@", codePage())), 1u);
  // "ab" would be found byte-wise at 2, but there "a" is a second byte.
  EXPECT_EQ(ValueOf(CountOccurrences("ab", "a\x88\x61\x62", codePage())), 0u);
  // Deleting a lone lead byte re-pairs the bytes after it.
  EXPECT_EQ(ValueOf(CountOccurrences("\x88", "\x88\x88\x88", codePage())), 3u);
  EXPECT_EQ(ValueOf(CountOccurrences("\x88\x41", "\x88\x88\x41\x41", codePage())), 0u);

  // "<" after a lead byte is its second byte, so it opens no tag.
  EXPECT_EQ(ValueOf(StripTags("A\x83<b>c", "<", ">", codePage())), "A\x83<b>c");
  EXPECT_EQ(ValueOf(StripTags("<\x83>>x", "<", ">", codePage())), "x");
  EXPECT_EQ(ValueOf(CleanNotesText("\x83</a:p><a:p>\x82\xA0</a:p>", codePage())),
            "\x83</a:p>\x82\xA0\r\n");

  const std::string hiragana = "\x82\xA0\x82\xA2";  // two characters, all bytes >= 0x80
  EXPECT_EQ(ValueOf(CleanNotesText(
                Notes(BodyShape(Paragraph(TextRun(hiragana)) + Paragraph(TextRun("x"))) +
                      SlideNumberShape("\x82\x50")),
                codePage())),
            hiragana + "\r\nx\r\n");
}

// The whole road of a notes part's second line, from UTF-8 to plain lines.
TEST_P(CleanNotesTextTest, DecodedPart) {
  // こんにちは, then 表 (second byte "\" in CP932) and U+1F600.
  const std::string part = Notes(
      BodyShape(Paragraph(TextRun("\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF") +
                          TextRun(" A&amp;B")) +
                Paragraph(TextRun("\xE8\xA1\xA8&lt;a&gt;\xF0\x9F\x98\x80")) + "<a:p/>") +
      SlideNumberShape("12"));
  const std::string expected =
      GetParam() == "CP932"
          ? "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD A&amp;B\r\n\x95\x5C&lt;a&gt;?\r\n"
          : "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF A&amp;B\r\n"
            "\xE8\xA1\xA8&lt;a&gt;\xF0\x9F\x98\x80\r\n";
  EXPECT_EQ(Hex(ValueOf(CleanNotesText(ValueOf(Utf8ToAnsi(part, converter())), codePage()))),
            Hex(expected));
  // An overlong zero ends the decoded text at once: nothing is left to clean.
  ExpectBadCount(
      CleanNotesText(ValueOf(Utf8ToAnsi("\xC0\x80<a:p>lost</a:p>", converter())), codePage()));
}

TEST_F(Utf8Test, SameBytesWithoutLeadBytes) {
  EXPECT_EQ(ValueOf(CountOccurrences("@", "\x83\x40", codePage())), 1u);
  EXPECT_EQ(ValueOf(CountOccurrences("ab", "a\x88\x61\x62", codePage())), 1u);
  EXPECT_EQ(ValueOf(StripTags("A\x83<b>c", "<", ">", codePage())), "A\x83\x63");
}

}  // namespace
