/*
 * Checks the two facts read from a slide part: its title, taken from the text of a title
 * placeholder, and whether the slide is hidden, taken from the root element. Small helpers nest
 * paragraphs in a shape and shapes in a slide, so a row spells out just the markup it is about.
 * Input that is empty or not XML must give no title, and empty input must not count as hidden.
 */
#include "notes/slide_facts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Both arguments are inserted as raw markup. The placeholder slot also takes other elements, which
// lets a row put type="title" on something that is no placeholder.
std::string Shape(const std::string& placeholder, const std::string& paragraphs) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title 1\"/><p:cNvSpPr/><p:nvPr>" + placeholder +
         "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>" + paragraphs +
         "</p:txBody></p:sp>";
}
// The text lands inside a single run as XML, so "&" must be written as a reference, and a row can
// place a line break element within it.
std::string Para(const std::string& text) {
  return "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + text + "</a:t></a:r></a:p>";
}
// Root attributes follow a closing quote directly and so need a leading space.
std::string Slide(const std::string& shapes, const std::string& rootAttributes = "") {
  return kDeclaration + "<p:sld xmlns:a=\"urn:a\" xmlns:p=\"urn:p\"" + rootAttributes +
         "><p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>" + shapes +
         "</p:spTree></p:cSld><p:clrMapOvr/></p:sld>";
}

// Paragraph ends, line breaks and white space shrink to single spaces, and the ends are trimmed: "
// Two ", an empty paragraph and "lines" give "Two lines". Runs within a paragraph are joined
// without a space of their own, as in "Q3 " and "results". A blank title does not end the search,
// so a later title shape with text is used.
TEST(ReadSlideFactsTest, Title) {
  const std::string title = "<p:ph type=\"title\"/>";
  struct Case {
    const char* name;
    std::string slide;
    std::optional<std::string> expected;
  } cases[] = {
      {"title placeholder", Slide(Shape(title, Para("Agenda"))), "Agenda"},
      {"centred title", Slide(Shape("<p:ph type='ctrTitle'/>", Para("Welcome"))), "Welcome"},
      {"after other shapes",
       Slide(Shape("<p:ph type=\"body\" idx=\"1\"/>", Para("Body")) + Shape(title, Para("T"))),
       "T"},
      {"inside a group", Slide("<p:grpSp>" + Shape(title, Para("In group")) + "</p:grpSp>"),
       "In group"},
      {"paragraphs and line breaks on one line",
       Slide(Shape(title, Para(" Two ") + "<a:p/>" + Para("lines<a:br/>and a break") +
                              Para("cr\r\nlf&#13;end"))),
       "Two lines and a break cr lf end"},
      {"runs joined as written",
       Slide(Shape(title, "<a:p><a:r><a:t>Q3 </a:t></a:r><a:r><a:t>results</a:t></a:r></a:p>")),
       "Q3 results"},
      {"references decoded", Slide(Shape(title, Para("R&amp;D &#x263A;"))), "R&D \xE2\x98\xBA"},
      {"other prefixes",
       kDeclaration + "<s:sld><s:sp><s:nvSpPr><s:nvPr><s:ph type=\"title\"/></s:nvPr></s:nvSpPr>"
                      "<s:txBody><d:p><d:r><d:t>Mine</d:t></d:r></d:p></s:txBody></s:sp></s:sld>",
       "Mine"},
      {"empty title, later one with text",
       Slide(Shape(title, "<a:p><a:endParaRPr/></a:p>") + Shape(title, Para("Second"))), "Second"},
      {"empty title", Slide(Shape(title, Para("  "))), std::nullopt},
      {"subtitle only", Slide(Shape("<p:ph type=\"subTitle\" idx=\"1\"/>", Para("Sub"))),
       std::nullopt},
      {"placeholder without type", Slide(Shape("<p:ph idx=\"1\"/>", Para("Body"))), std::nullopt},
      {"type outside the placeholder",
       Slide(Shape("<p:custDataLst type=\"title\"/>", Para("Not a title"))), std::nullopt},
      {"no shapes", Slide(""), std::nullopt},
      {"not XML", "\x89PNG\r\n\x1A\n<<<<>>>&&&", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSlideFacts(c.slide).title, c.expected) << c.name;
}

// "0" and "false" hide a slide, also with spaces around the value; a missing attribute leaves it
// visible. The root is known by its name without the prefix, so x:sld counts and p:notes does not,
// whereas a prefixed x:show is a different attribute. The unclosed p:sld row shows that the start
// tag is enough.
TEST(ReadSlideFactsTest, Hidden) {
  struct Case {
    std::string slide;
    bool hidden;
  } cases[] = {
      {Slide("", " show=\"0\""), true},
      {Slide("", " show='false'"), true},
      {Slide("", " show = \" 0 \""), true},
      {Slide("", " show=\"1\""), false},
      {Slide("", " show=\"true\""), false},
      {Slide("", ""), false},
      {Slide("", " x:show=\"0\""), false},
      // Only the slide's own root element counts.
      {Slide("<p:sp show=\"0\"/>"), false},
      {kDeclaration + "<!-- c --><x:sld show=\"0\"/>", true},
      {"\xEF\xBB\xBF<p:sld show=\"0\">", true},
      {"<p:notes show=\"0\">", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSlideFacts(c.slide).hidden, c.hidden) << c.slide;
}

}  // namespace
