/*
 * Holds two faster ways of reading relationship attributes against the plain ones: one pass over a
 * tag against a search per name, and a direct comparison against decoding first. The expected
 * values are computed by the plain functions, so a change in those moves both sides.
 */
#include "notes/relationship_tag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "notes/xml_scanner.h"

namespace {

// The single pass must find what one FindAttribute per name finds.
TEST(ReadRelationshipTag, AgreesWithOneSearchPerName) {
  // Repeated names, prefixed names and broken or unclosed attributes are where a single pass could
  // part from separate searches.
  const char* cases[] = {
      R"( Id="rId1" Type="t" Target="a.xml")",
      R"( Target='b.xml' Id = "rId2" TargetMode="External" Type="t")",
      R"( Id="first" Id="second" Target="x")",
      R"( r:Id="prefixed" Id="plain" Target="x")",
      R"( Id="rId1" broken Target="after the break")",
      R"( Id="rId1" Target="unclosed)",
      R"( id="lower case" Target="x")",
      "",
  };
  for (const char* attributes : cases) {
    SCOPED_TRACE(attributes);
    const RelationshipTag tag = ReadRelationshipTag(attributes);
    EXPECT_EQ(tag.id, FindAttribute(attributes, "Id"));
    EXPECT_EQ(tag.type, FindAttribute(attributes, "Type"));
    EXPECT_EQ(tag.target, FindAttribute(attributes, "Target"));
    EXPECT_EQ(tag.targetMode, FindAttribute(attributes, "TargetMode"));
  }
}

// The shortcut must answer as decoding and comparing would.
TEST(AttributeValueIs, AgreesWithTheDecodedValue) {
  const struct {
    std::string_view raw;
    std::string_view wanted;
  } cases[] = {
      {"External", "External"},
      {"Internal", "External"},
      {"Ext&#101;rnal", "External"},
      {"Ext&amp;rnal", "Ext&rnal"},
      {"a\tb", "a b"},
      {"a\r\nb", "a b"},
      {"a\nb", "a\nb"},
      {"", ""},
      {"&bogus;", "&bogus;"},
      {"External ", "External"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    // Both answers matter: "Ext&#101;rnal" must match "External" although the bytes differ, and
    // "External " must not.
    EXPECT_EQ(AttributeValueIs(c.raw, c.wanted), AttributeValue(c.raw) == c.wanted);
  }
}

}  // namespace
