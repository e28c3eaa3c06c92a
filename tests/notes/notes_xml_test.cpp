/*
 * Checks ReadNotesXml, which turns the bytes of a notes part into text, paragraph ends and a list
 * of problems. Small string builders nest paragraphs in shapes and shapes in a part, so a test
 * varies only the piece it is about. Further tests re-encode or damage such parts, and one
 * compares the characters read with those the notes file's own conversion keeps for randomly
 * ordered shapes.
 */
#include "notes/notes_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "notes/clean_notes_text.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"
#include "support/code_page.h"
#include "support/expect_status.h"

namespace {

const std::string kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// The shapes go in as raw markup. The encoding named in the declaration has to agree with the
// bytes a test makes of the part, unless the test expects a problem for it.
std::string Part(const std::string& shapes, const std::string& declaration = kDeclaration) {
  return declaration +
         "<p:notes xmlns:a=\"urn:a\" xmlns:p=\"urn:p\"><p:cSld><p:spTree><p:nvGrpSpPr/>" + shapes +
         "</p:spTree></p:cSld></p:notes>";
}
// An empty placeholder gives a text shape without a p:ph element, which the reader takes for the
// notes only when there is no body placeholder.
std::string Shape(const std::string& placeholder, const std::string& paragraphs) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"x\"/><p:cNvSpPr/><p:nvPr>" + placeholder +
         "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>" + paragraphs +
         "</p:txBody></p:sp>";
}
// The text is not escaped, so callers write "&amp;" for an ampersand and can pass character
// references or broken bytes straight through.
std::string P(const std::string& text) {
  return "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + text + "</a:t></a:r></a:p>";
}
std::string Body(const std::string& paragraphs) {
  return Shape("<p:ph type=\"body\" idx=\"1\"/>", paragraphs);
}
const std::string kImage = Shape("<p:ph type=\"sldImg\"/>", "");
const std::string kHeader = Shape("<p:ph type=\"hdr\" sz=\"quarter\"/>", P("Header"));
const std::string kDate = Shape("<p:ph sz=\"quarter\" type=\"dt\" idx=\"3\"/>", P("6/18/2008"));
const std::string kFooter = Shape("<p:ph type=\"ftr\" sz=\"quarter\" idx=\"4\"/>", P("Footer"));
// The slide number stands in a field, not a run. Fields in the body do count as text, so this 6
// has to be left out because of its shape's type.
const std::string kNumber =
    Shape("<p:ph type=\"sldNum\" sz=\"quarter\" idx=\"5\"/>",
          "<a:p><a:fld id=\"{1}\" type=\"slidenum\"><a:t>6</a:t></a:fld></a:p>");

struct Expected {
  std::string text;
  // Byte offsets in the text of the line feeds that end a paragraph; the last paragraph has none.
  // Line feeds from inside a paragraph are not listed: "a\nb\nc\n\nd" has four, and only the one
  // at 6 is an end. In "Café\nx" the é takes two bytes, so the end is at 5.
  std::vector<std::size_t> paragraphEnds;
};

// Also demands that no problem was reported, so parts expected to give one are checked elsewhere.
void ExpectNotes(const std::string& part, const Expected& expected) {
  const NotesXml read = ReadNotesXml(part);
  EXPECT_EQ(read.notes.text, expected.text);
  EXPECT_EQ(read.notes.paragraphEnds, expected.paragraphEnds);
  EXPECT_TRUE(read.problems.empty());
}

// Empty paragraphs between others are kept as bare line feeds, while those after the last text are
// dropped: the two trailing ones in the CDATA case leave neither text nor ends. A CR LF inside a
// run comes out as one line feed.
TEST(ReadNotesXml, TheBodyPlaceholdersParagraphs) {
  const std::string notes = Body(P("One") + P("Two &amp; &#x41;&#65;"));
  const Expected both = {"One\nTwo & AA", {3}};
  struct Case {
    const char* name;
    std::string part;
    Expected expected;
  } cases[] = {
      {"header, date, footer, number before", Part(kHeader + kDate + kFooter + kNumber + notes),
       both},
      {"all after", Part(notes + kImage + kHeader + kDate + kFooter + kNumber), both},
      {"other text shapes before and after",
       Part(Shape("", P("Other")) + notes + Shape("", P("X"))), both},
      {"declaration not followed by a line break",
       Part(notes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + "\r\n", both},
      {"no declaration, a line per element",
       [&] {
         std::string part = Part(kDate + notes);
         // Each match grows from two characters to three, so adding 3 resumes the search just past
         // the inserted break and the "<" after it.
         for (std::size_t at = 0; (at = part.find("><", at)) != std::string::npos; at += 3)
           part.replace(at, 2, ">\n<");
         return part;
       }(),
       both},
      {"line feeds inside runs and a line break",
       Part(Body("<a:p><a:r><a:t>a\r\nb</a:t></a:r><a:br/><a:r><a:t>c\n</a:t></a:r></a:p>" +
                 P("d"))),
       {"a\nb\nc\n\nd", {6}}},
      {"CDATA, fields and empty paragraphs",
       Part(Body("<a:p><a:r><a:t><![CDATA[<b>&amp;</b>]]></a:t></a:r><a:fld type=\"x\"><a:t>F</a:t>"
                 "</a:fld></a:p><a:p/><a:p><a:endParaRPr/></a:p>" +
                 P("z") + "<a:p/><a:p/>")),
       {"<b>&amp;</b>F\n\n\nz", {13, 14, 15}}},
      // Whitespace between elements and other elements' text is no text.
      {"text outside runs",
       Part(Body("\n  <a:p>\n    <a:r><a:t>x</a:t></a:r>\n  </a:p>\n")),
       {"x", {}}},
      {"no body placeholder: every text shape but the page's own",
       Part(kHeader + Shape("", P("A")) + kDate + kImage + kNumber +
            Shape("<p:ph idx=\"9\"/>", P("B")) + kFooter),
       {"A\nB", {1}}},
      {"nothing but the page's own", Part(kHeader + kDate + kNumber), {"", {}}},
      {"empty part", "", {"", {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNotes(c.part, c.expected);
  }
}

std::string Utf16(const std::string& utf8OrAscii, bool littleEndian, bool mark = true) {
  // Enough for the ASCII and the two-byte é these tests use.
  std::string out = mark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (std::size_t i = 0; i < utf8OrAscii.size(); ++i) {
    unsigned c = static_cast<unsigned char>(utf8OrAscii[i]);
    // Joins a two-byte sequence and steps over its second byte: C3 A9 gives (3 << 6) | 0x29, which
    // is E9.
    if (c >= 0xC0) c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8OrAscii[++i]) & 0x3F);
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  }
  return out;
}

TEST(ReadNotesXml, Encodings) {
  // Names UTF-16 to match the bytes made below, since ExpectNotes accepts no problem about the
  // encoding.
  const std::string declaration =
      "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n";
  const std::string part = Part(kDate + Body(P("Caf\xC3\xA9") + P("x")), declaration);
  const Expected expected = {"Caf\xC3\xA9\nx", {5}};
  SCOPED_TRACE("UTF-16 LE");
  ExpectNotes(Utf16(part, true), expected);
  SCOPED_TRACE("UTF-16 BE");
  ExpectNotes(Utf16(part, false), expected);
  SCOPED_TRACE("UTF-8 with its mark");
  ExpectNotes("\xEF\xBB\xBF" + Part(Body(P("Caf\xC3\xA9") + P("x"))), expected);
  // UTF-16 written without its mark is still told by its first characters.
  SCOPED_TRACE("UTF-16 LE without its mark");
  ExpectNotes(Utf16(part, true, false), expected);
}

TEST(ReadNotesXml, ReportsWhatItCouldNotRead) {
  using Kind = XmlPartProblem::Kind;
  struct Case {
    const char* name;
    std::string part;
    std::string text;
    // Each problem gives its kind, the number of replaced sequences, the offset, the declared
    // encoding and the one used. For the invalid UTF-8 the number is 1 + 1 + 2 + 3 + 1 = 8.
    // Offsets are left 0 here and filled in by the loop.
    std::vector<XmlPartProblem> problems;
  } cases[] = {
      // Each broken sequence is one U+FFFD: a lone continuation byte, a
      // truncated sequence, an overlong form, a surrogate, a byte never used.
      {"invalid UTF-8",
       Part(Body(P("a\x80"
                   "b\xE3\x81"
                   "c\xC0\xAF"
                   "d\xED\xA0\x80"
                   "e\xFF"))),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c\xEF\xBF\xBD\xEF\xBF\xBD"
       "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "e\xEF\xBF\xBD",
       {{Kind::kInvalidBytes, 8, 0, "", "UTF-8"}}},
      {"lone surrogate in UTF-16",
       Utf16(Part(Body(P("a")), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), true) +
           std::string("\x00\xD8", 2),
       "a",
       {{Kind::kInvalidBytes, 1, 0, "", "UTF-16LE"}}},
      {"declaration disagrees with the mark",
       "\xEF\xBB\xBF" + Part(Body(P("a")), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
       "a",
       {{Kind::kEncodingNotHonoured, 0, 0, "UTF-16", "UTF-8"}}},
      {"an encoding not read here",
       Part(Body(P("caf\xE9")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
       "caf\xEF\xBF\xBD",
       {{Kind::kEncodingNotHonoured, 0, 0, "ISO-8859-1", "UTF-8"},
        {Kind::kInvalidBytes, 1, 0, "", "UTF-8"}}},
  };
  // Not const, because the expected offsets are written into the cases. Apart from its broken
  // bytes each UTF-8 part concerned is ASCII, so the first byte out of the listed set is where the
  // damage starts. The lone surrogate is the last two bytes of its part, hence size - 2.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Where: the offset of the first replaced sequence in the part's bytes.
    for (XmlPartProblem& problem : c.problems)
      if (problem.kind == Kind::kInvalidBytes)
        problem.offset =
            problem.readAs == "UTF-8" ? c.part.find_first_of("\x80\xE3\xE9") : c.part.size() - 2;
    const NotesXml read = ReadNotesXml(c.part);
    EXPECT_EQ(read.notes.text, c.text);
    EXPECT_EQ(read.problems, c.problems);
  }
}

// The notes file, which leaves out the header, date and footer shapes before
// it looks for the body, keeps the characters of the body placeholder's
// paragraphs wherever those shapes and the slide number stand.
TEST_F(Utf8Test, TheNotesFileKeepsTheSameCharacters) {
  // The fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937 random(20261217);
  const std::vector<std::string> texts = {"a", "b c", "&amp;", "\xE3\x81\x82", "d\ne"};
  // Gives an index from 0 to n - 1; n must not be 0, as n - 1 would wrap around.
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // Both sides pass through this, so neither line ends nor an ampersand left as "&amp;" can make
  // them differ. Adding 4, with the loop's own step, passes the five characters of the reference.
  const auto withoutLineEnds = [](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.substr(i).starts_with("&amp;")) {
        out += '&';
        i += 4;
      } else if (text[i] != '\r' && text[i] != '\n') {
        out += text[i];
      }
    }
    return out;
  };
  for (int i = 0; i < 2000; ++i) {
    std::string paragraphs;
    for (std::size_t p = 1 + pick(3); p > 0; --p) paragraphs += P(texts[pick(texts.size())]);
    // The body and the slide number are in every part; header, date and footer are each added
    // about half the time, and the shuffle then decides who stands before the body.
    std::vector<std::string> shapes = {Body(paragraphs), kNumber};
    for (const std::string* shape : {&kHeader, &kDate, &kFooter})
      if (pick(2) == 0) shapes.push_back(*shape);
    std::shuffle(shapes.begin(), shapes.end(), random);
    std::string all;
    for (const std::string& shape : shapes) all += shape;
    const std::string part = Part(all);
    // The left side goes by way of the ANSI conversion and the notes file's cleaning, the right
    // side through the XML reader. The assertion stops at the first difference and prints the part
    // that caused it.
    ASSERT_EQ(withoutLineEnds(ValueOf(CleanNotesText(
                  ValueOf(Utf8ToAnsi(TextAfterFirstLine(part), converter())), codePage()))),
              withoutLineEnds(ReadNotesXml(part).notes.text))
        << part;
  }
}

// The reader vouches for its text being UTF-8, so writers skip their own
// check: it must hold whatever bytes and references the part holds.
TEST(ReadNotesXml, TextItVouchesForIsUtf8) {
  // Covers broken bytes in runs and CDATA as well as references that name no character: D800 and
  // 55296 are the same surrogate, and 110000 is one past the last code point, 10FFFF.
  const std::string runs[] = {
      "<a:t>caf\xE9 \xC3</a:t>",
      "<a:t>\xED\xA0\x80 &#xD800; &#55296; &#x10FFFF; &#x110000;</a:t>",
      "<a:t><![CDATA[\xF0\x9F\x98]]>\xE6\x97</a:t>",
      "<a:t>&#xE9;&amp;\xC0\xAF</a:t>",
  };
  for (const std::string& run : runs) {
    SCOPED_TRACE(run);
    const NotesXml read =
        ReadNotesXml(Part(Shape("<p:ph type=\"body\"/>", "<a:p><a:r>" + run + "</a:r></a:p>")));
    EXPECT_TRUE(read.notes.wellFormedUtf8);
    // Tests the flag's claim independently of the reader. The check after it is needed because an
    // empty text would be valid too, even if the reader had dropped everything.
    EXPECT_TRUE(utf8::IsValid(read.notes.text));
    EXPECT_FALSE(read.notes.text.empty());
  }
}

}  // namespace
