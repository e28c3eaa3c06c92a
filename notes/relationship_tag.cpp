#include "notes/relationship_tag.h"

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
  if (raw == wanted) return true;
  // Without these bytes the value reads as written.
  if (raw.find_first_of(std::string_view("&\t\r\n", 4)) == std::string_view::npos) return false;
  return AttributeValue(raw) == wanted;
}
