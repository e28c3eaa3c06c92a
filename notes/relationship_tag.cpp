/*
 * Collects four attributes of a tag in one pass and keeps their values raw, so that a comparison
 * decodes a value only when its outcome depends on it.
 */
#include "notes/relationship_tag.h"

#include <algorithm>

#include "notes/xml_scanner.h"

RelationshipTag ReadRelationshipTag(std::string_view attributes) {
  RelationshipTag tag;
  XmlAttribute attribute;
  while (NextAttribute(attributes, attribute)) {
    std::optional<std::string_view>* slot = nullptr;
    if (attribute.name == "Id")
      slot = &tag.id;
    else if (attribute.name == "Type")
      slot = &tag.type;
    else if (attribute.name == "Target")
      slot = &tag.target;
    else if (attribute.name == "TargetMode")
      slot = &tag.targetMode;
    if (slot != nullptr && !*slot) *slot = attribute.value;
  }
  return tag;
}

bool AttributeValueIs(std::string_view raw, std::string_view wanted) {
  // Up to the first byte that differs or that decoding would change, the
  // value reads as written; decoding never lengthens it.
  const auto changes = [](char c) { return c == '&' || c == '\t' || c == '\r' || c == '\n'; };
  const std::size_t common = std::min(raw.size(), wanted.size());
  std::size_t k = 0;
  while (k < common && raw[k] == wanted[k] && !changes(raw[k])) ++k;
  // `a&amp;b` against `a&b` stops at k = 1, on the '&', and is decoded; `abc&` against `abd` stops
  // at k = 2 on a plain difference and is false without decoding.
  if (k < raw.size() && changes(raw[k])) return AttributeValue(raw) == wanted;
  return k == raw.size() && k == wanted.size();
}
