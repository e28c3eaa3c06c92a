/*
 * Tests ReadDataNotes in two ways: hand-written parts with the text they must give, and random
 * parts checked against what CleanNotesText keeps of the same part. The builders nest, from
 * TextRun through Para and BodyShape to Part, so a case spells out just the markup it is about.
 * The two readers differ in form, one decoding references and ending lines with LF, the other
 * keeping references and writing CR LF. The random test therefore decodes the kept text and drops
 * line ends on both sides before comparing.
 */
#include "notes/data_notes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "notes/clean_notes_text.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"
#include "support/code_page.h"
#include "support/deck_parts.h"

namespace {

std::string TextRun(const std::string& text) {
  return "<a:r><a:rPr lang=\"en-US\"/><a:t>" + text + "</a:t></a:r>";
}
std::string Para(const std::string& runs) { return "<a:p>" + runs + "</a:p>"; }
std::string BodyShape(const std::string& paragraphs) {
  return "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>"
         "<p:txBody><a:bodyPr/><a:lstStyle/>" +
         paragraphs + "</p:txBody></p:sp>";
}
// The number sits in a text body of its own, but in a field, not in a run. The 7 must not turn up
// in the notes, wherever this shape stands.
std::string SlideNumberShape() {
  return "<p:sp><p:txBody><a:bodyPr/><a:p><a:fld id=\"{B2}\" type=\"slidenum\"><a:t>7</a:t>"
         "</a:fld></a:p></p:txBody></p:sp>";
}
// The line end after the declaration matters: the random test sends the part through
// TextAfterFirstLine, which must leave the whole p:notes element.
std::string Part(const std::string& shapes) {
  return std::string(kXmlDeclaration) +
         "\r\n<p:notes xmlns:a=\"urn:a\" xmlns:p=\"urn:p\"><p:cSld><p:spTree>" + shapes +
         "</p:spTree></p:cSld></p:notes>";
}

// Empty paragraphs count between others but not at the end: a, two empty ones and b give
// "a\n\n\nb", while the two empty ones and the lone line break after b add nothing.
TEST(ReadDataNotesTest, NotesText) {
  struct Case {
    const char* name;
    std::string part;
    std::string expected;
  } cases[] = {
      {"paragraphs", NotesPart({"Hello", "World"}), "Hello\nWorld"},
      {"runs of a paragraph", Part(BodyShape(Para(TextRun("a ") + TextRun("b")))), "a b"},
      {"line break inside a paragraph",
       Part(BodyShape(
           Para(TextRun("one") + "<a:br><a:rPr lang=\"en-US\"/></a:br>" + TextRun("two")))),
       "one\ntwo"},
      {"references decoded", NotesPart({"R&amp;D &#x263A;&#9786; &lt;b&gt; &bogus;"}),
       "R&D \xE2\x98\xBA\xE2\x98\xBA <b> &bogus;"},
      {"line ends inside a run", NotesPart({"a\r\nb"}), "a\nb"},
      {"empty paragraphs inside kept, at the end left out",
       Part(BodyShape(Para(TextRun("a")) + "<a:p><a:endParaRPr/></a:p><a:p/>" + Para(TextRun("b")) +
                      "<a:p><a:endParaRPr/></a:p><a:p/>" + Para("<a:br/>"))),
       "a\n\n\nb"},
      {"no text", NotesPart({}), ""},
      {"one empty paragraph", Part(BodyShape("<a:p><a:endParaRPr lang=\"en-US\"/></a:p>")), ""},
      {"slide number after the body is not notes",
       Part(BodyShape(Para(TextRun("n"))) + SlideNumberShape()), "n"},
      {"slide number first, then the body",
       Part(SlideNumberShape() + BodyShape(Para(TextRun("n")))), "n"},
      {"first text body only",
       Part(BodyShape(Para(TextRun("n"))) + BodyShape(Para(TextRun("other")))), "n"},
      {"text outside runs is layout",
       Part("\n    " + BodyShape("\n  " + Para("\n    " + TextRun("n") + "\n  ") + "\n")), "n"},
      {"other prefixes",
       std::string(kXmlDeclaration) +
           "\n<x:notes><x:sp><x:txBody><d:p><d:r><d:t>one</d:t></d:r><d:br/><d:r><d:t>two</d:t>"
           "</d:r></d:p><d:p><d:r><d:t>three</d:t></d:r></d:p></x:txBody></x:sp></x:notes>",
       "one\ntwo\nthree"},
      {"CDATA in a run", NotesPart({"<![CDATA[a&amp;<b>]]>"}), "a&amp;<b>"},
      {"first line is no notes", "<a:t>first</a:t>\n<a:p><a:r><a:t>second</a:t></a:r></a:p>",
       "second"},
      {"text after 0x1A is not read", NotesPart({"a", "b\x1A", "c"}), "a\nb"},
      {"unclosed tag ends the notes",
       std::string(kXmlDeclaration) + "\n" + Para(TextRun("a")) + "<a:p><a:r x=\"" +
           Para(TextRun("lost")),
       "a"},
      {"empty part", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDataNotes(c.part).text, c.expected) << c.name;
}

TEST(ReadDataNotesTest, TellsParagraphEndsFromLineBreaks) {
  const DataNotes notes =
      ReadDataNotes(Part(BodyShape(Para(TextRun("a") + "<a:br/>" + TextRun("b")) +
                                   Para(TextRun("c\r\nd")) + Para("") + Para(TextRun("e")))));
  EXPECT_EQ(notes.text, "a\nb\nc\nd\n\ne");
  // The text's line feeds stand at 1, 3, 5, 7 and 8. Those at 1 (the a:br) and 5 (the CR LF inside
  // a run) are breaks within a paragraph, so they are not listed. The last paragraph has no line
  // feed after it and so no entry.
  EXPECT_EQ(notes.paragraphEnds, (std::vector<std::size_t>{3, 7, 8}));
}

// A minimal reader of what the notes file keeps of a reference.
std::string DecodeReferences(const std::string& text) {
  std::string out;
  // One pass, so the result of a decoded reference is not decoded again: "&amp;lt;" becomes
  // "&lt;", not "<".
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text.find(';', i);
    if (text[i] == '&' && semicolon != std::string::npos) {
      const std::string name = text.substr(i + 1, semicolon - i - 1);
      // Covers the references used in the random test's texts; a new one there needs a row here,
      // or the comparison fails.
      const char* named[][2] = {{"amp", "&"},
                                {"lt", "<"},
                                {"gt", ">"},
                                {"quot", "\""},
                                {"apos", "'"},
                                {"#x263A", "\xE2\x98\xBA"},
                                {"#9786", "\xE2\x98\xBA"}};
      bool decoded = false;
      for (const auto& [from, to] : named) {
        if (name == from) {
          out += to;
          decoded = true;
        }
      }
      if (decoded) {
        // Stops on the semicolon, as the loop's own step then moves past it.
        i = semicolon;
        continue;
      }
    }
    // An ampersand that begins no listed name is copied as it stands, and the scan goes on with
    // the next character.
    out += text[i];
  }
  return out;
}

std::string WithoutLineEnds(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

// The notes file and the data hold the same characters, references decoded
// and line ends aside, on many random notes parts: shapes in any order,
// runs with references, line breaks, empty paragraphs, line ends in runs.
TEST_F(Utf8Test, SameCharactersAsTheNotesFile) {
  // A fixed seed, so a failing part comes up again on the next run.
  std::mt19937 random(20261216);
  const std::vector<std::string> texts = {"a",        " ",       "&amp;",        "&lt;x&gt;",
                                          "&#x263A;", "&#9786;", "\xE3\x81\x82", "b\r\nc",
                                          "&quot;",   "q&apos;"};
  // Gives 0 to n - 1. n must be at least 1, as n - 1 would wrap around for 0.
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int i = 0; i < 3000; ++i) {
    std::string shapes;
    const std::size_t shapeCount = 1 + pick(3);
    // May equal shapeCount, which the loop below never reaches: the part then has no slide number.
    // With two shapes that is one part in three.
    const std::size_t numberAt = pick(shapeCount + 1);
    for (std::size_t s = 0; s < shapeCount; ++s) {
      if (s == numberAt) shapes += SlideNumberShape();
      std::string paragraphs;
      for (std::size_t p = pick(4); p > 0; --p) {
        std::string runs;
        for (std::size_t r = pick(4); r > 0; --r)
          runs += pick(5) == 0 ? std::string("<a:br/>") : TextRun(texts[pick(texts.size())]);
        // The runs built above are thrown away when the self-closing form is picked. That form
        // adds no line to the notes file, one reason why line ends are left out of the comparison.
        paragraphs += pick(6) == 0 ? "<a:p/>" : Para(runs);
      }
      shapes += BodyShape(paragraphs);
    }
    const std::string part = Part(shapes);
    std::string kept;
    try {
      kept = CleanNotesText(Utf8ToAnsi(TextAfterFirstLine(part)));
    } catch (const std::exception&) {
      continue;  // the notes file has no notes to compare with
    }
    ASSERT_EQ(WithoutLineEnds(ReadDataNotes(part).text), WithoutLineEnds(DecodeReferences(kept)))
        << part;
  }
}

}  // namespace
