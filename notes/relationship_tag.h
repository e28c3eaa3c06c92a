// The attributes of one <Relationship> tag, read in a single pass over them
// instead of one search per attribute.
#pragma once

#include <optional>
#include <string_view>

#include "notes/xml_scanner.h"

struct RelationshipTag {
  // Raw values, as written; each the first unprefixed attribute of its name.
  std::optional<std::string_view> id;
  std::optional<std::string_view> type;
  std::optional<std::string_view> target;
  std::optional<std::string_view> targetMode;
};

// Reads as FindAttribute would for each name: attributes are taken up to the
// first that is malformed.
RelationshipTag ReadRelationshipTag(std::string_view attributes);

// Whether the raw attribute value reads as `wanted`; decodes it only when it
// holds a reference or a line end or tab written as such.
bool AttributeValueIs(std::string_view raw, std::string_view wanted);

// Hands each <Relationship> tag of a relationship part's text to `take`, in
// order, until it answers false.
template <typename Take>
void ForEachRelationshipTag(std::string_view text, Take take) {
  XmlScanner scanner(text);
  XmlToken token;
  while (scanner.Next(token)) {
    if (token.kind != XmlToken::Kind::kStartTag || LocalName(token.text) != "Relationship")
      continue;
    if (!take(ReadRelationshipTag(token.attributes))) return;
  }
}
