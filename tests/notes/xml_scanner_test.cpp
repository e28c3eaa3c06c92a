#include "notes/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(std::string_view raw) {
  std::string out;
  AppendText(raw, out);
  return out;
}

TEST(AppendTextTest, DecodesReferencesAndLineEndsAsAReaderDoes) {
  struct Case {
    const char* raw;
    const char* expected;
  } cases[] = {
      {"R&amp;D &lt;b&gt; &quot;q&quot; it&apos;s", "R&D <b> \"q\" it's"},
      {"&#x263A; &#9786; &#x1F600; &#65;", "\xE2\x98\xBA \xE2\x98\xBA \xF0\x9F\x98\x80 A"},
      {"&amp;amp;", "&amp;"},  // decoded once
      {"a\r\nb\rc\nd\te", "a\nb\nc\nd\te"},
      {"&#13;&#10;&#9;", "\r\n\t"},  // written as references, they are kept
      // Not references, or none of a character a document may hold: as written.
      {"&nbsp; & &; &#; &#x; &#12a; &#X41; &#0; &#11; &#xD800; &#xFFFE; &#x110000;",
       "&nbsp; & &; &#; &#x; &#12a; &#X41; &#0; &#11; &#xD800; &#xFFFE; &#x110000;"},
      {"&#99999999999999999999999999;", "&#99999999999999999999999999;"},
      {"end &amp", "end &amp"},
      {"end &#x26", "end &#x26"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.raw), c.expected) << c.raw;
}

TEST(AppendTextTest, EachSpecialByteTakenWhereverItFalls) {
  // The text is passed over a word of eight bytes at a time: each byte that
  // needs more than copying is put at every offset across three words,
  // among bytes that only look like one in their low seven bits.
  const struct {
    std::string raw;
    std::string decoded;
  } specials[] = {{"&amp;", "&"},
                  {"\r\n", "\n"},
                  {"\r", "\n"},
                  {"\n", "\n"},
                  {"\t", "\t"},
                  // Other control bytes stop the word scan too, and are copied.
                  {"\x01", "\x01"},
                  {"\x0B", "\x0B"},
                  {"\x0C", "\x0C"}};
  const std::string lookalikes = "\xC2\xA6\xC2\x8D\xC2\x8A\xC2\x89";  // 0xA6, 0x8D, 0x8A, 0x89
  for (const auto& special : specials) {
    for (std::size_t at = 0; at < 24; ++at) {
      const std::string before = lookalikes + std::string(at, 'a');
      const std::string after = std::string(24 - at, 'b') + lookalikes;
      EXPECT_EQ(Text(before + special.raw + after), before + special.decoded + after) << at;
    }
  }
}

TEST(AppendTextTest, CDataTakesOnlyLineEnds) {
  std::string out;
  AppendLiteralText("a &amp;\r\nb\rc", out);
  EXPECT_EQ(out, "a &amp;\nb\nc");
}

TEST(AttributeValueTest, WhitespaceAsWrittenBecomesSpaces) {
  EXPECT_EQ(AttributeValue("a\r\nb\tc\nd &#10;&amp;"), "a b c d \n&");
}

TEST(FindAttributeTest, MatchesByLocalNameEitherQuoteAndPrefix) {
  const std::string_view attributes =
      R"( xmlns:r="urn:r" id = '256' r:id="rId2" type="title" q:type='x' name="a>b")";
  EXPECT_EQ(FindAttribute(attributes, "id"), "256");
  EXPECT_EQ(FindAttribute(attributes, "id", true), "rId2");
  EXPECT_EQ(FindAttribute(attributes, "type"), "title");
  EXPECT_EQ(FindAttribute(attributes, "type", true), "x");
  EXPECT_EQ(FindAttribute(attributes, "name"), "a>b");
  EXPECT_EQ(FindAttribute(attributes, "show"), std::nullopt);
  // Malformed attributes end the search rather than misread what follows.
  EXPECT_EQ(FindAttribute(R"(a=b id="1")", "id"), std::nullopt);
  EXPECT_EQ(FindAttribute(R"(a="1)", "a"), std::nullopt);
}

// The tokens of a document in a compact form: T(text) C(cdata) <name attrs/>
// </name> and ! for the rest.
std::string Tokens(std::string_view document) {
  XmlScanner scanner(document);
  XmlToken token;
  std::string out;
  while (scanner.Next(token)) {
    switch (token.kind) {
      case XmlToken::Kind::kText: out += "T(" + std::string(token.text) + ")"; break;
      case XmlToken::Kind::kCData: out += "C(" + std::string(token.text) + ")"; break;
      case XmlToken::Kind::kStartTag:
        out += '<';
        out += token.text;
        out += '[';
        out += token.attributes;
        out += token.selfClosing ? "]/>" : "]>";
        break;
      case XmlToken::Kind::kEndTag: out += "</" + std::string(token.text) + ">"; break;
      case XmlToken::Kind::kOther: out += "!"; break;
    }
  }
  return out;
}

TEST(XmlScannerTest, Tokens) {
  struct Case {
    const char* document;
    const char* expected;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\r\n<a:p x='1'><a:t>hi</a:t><a:br/></a:p>",
       "!T(\r\n)<a:p[ x='1']><a:t[]>T(hi)</a:t><a:br[]/></a:p>"},
      {"<a b=\"x>y\" c='/>'>t</a >", "<a[ b=\"x>y\" c='/>']>T(t)</a>"},
      {"<!-- <a:t>x</a:t> -->y<![CDATA[<b>&amp;]]>z", "!T(y)C(<b>&amp;)T(z)"},
      {"<!DOCTYPE x>a", "!T(a)"},
      // A name ends at any space, '/' or '>'.
      {"<a\tb='1'/><c\r\n/><d\ne='2'></d\t>", "<a[\tb='1']/><c[\r\n]/><d[\ne='2']></d>"},
      {"a > b", "T(a > b)"},
      // Markup that is never closed ends the document.
      {"a<b c=\"d>", "T(a)"},
      {"a<!-- b", "T(a)"},
      {"a<![CDATA[b", "T(a)"},
      {"a<", "T(a)"},
      {"a</b", "T(a)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.document), c.expected) << c.document;
}

TEST(LocalNameTest, DropsThePrefix) {
  EXPECT_EQ(LocalName("a:t"), "t");
  EXPECT_EQ(LocalName("t"), "t");
  EXPECT_EQ(LocalName("x:y:z"), "z");
}

}  // namespace
