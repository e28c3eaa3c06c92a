// The slide list names each slide by an id and a relationship id; the
// presentation's relationships name the slide parts. The sections list
// slides by their ids only.

#include "notes/presentation_list.h"

#include <charconv>
#include <utility>

#include "notes/package_links.h"
#include "notes/relationship_tag.h"
#include "notes/xml_bytes.h"
#include "notes/xml_scanner.h"

namespace {

constexpr std::string_view kPresentationPart = "ppt/presentation.xml";

constexpr std::string_view kRelationshipNamespaces[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsRelationshipNamespace(std::string_view uri) {
  for (const std::string_view known : kRelationshipNamespaces)
    if (uri == known) return true;
  return false;
}

bool IsSlideRelationship(std::string_view type) {
  for (const std::string_view known : kRelationshipNamespaces)
    if (type.size() == known.size() + 6 && type.starts_with(known) && type.ends_with("/slide"))
      return true;
  return false;
}

std::optional<std::int64_t> SlideId(std::string_view text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || id < 0)
    return std::nullopt;
  return id;
}

// The prefixes bound to the relationships namespace, as the tags seen so far
// declare them: prefixes are the producer's choice. Scopes are not kept
// apart; a presentation part that rebinds the prefix has never been seen.
class RelationshipPrefixes {
 public:
  void Declare(std::string_view attributes) {
    // Most tags declare nothing: one search spares reading their attributes.
    if (attributes.find("xmlns:") == std::string_view::npos) return;
    XmlAttribute attribute;
    while (NextAttribute(attributes, attribute)) {
      if (!attribute.name.starts_with("xmlns:")) continue;
      const std::string prefix(attribute.name.substr(6));
      if (IsRelationshipNamespace(AttributeValue(attribute.value)))
        known_.emplace(prefix, true);
      else
        known_.erase(prefix);
    }
  }
  // The list entry's relationship id: its prefixed "id" in the
  // relationships namespace, else its first prefixed "id" at all.
  std::optional<std::string_view> RelationshipId(std::string_view attributes) const {
    std::optional<std::string_view> any;
    XmlAttribute attribute;
    while (NextAttribute(attributes, attribute)) {
      const std::size_t colon = attribute.name.find(':');
      if (colon == std::string_view::npos || LocalName(attribute.name) != "id") continue;
      if (known_.contains(std::string(attribute.name.substr(0, colon)))) return attribute.value;
      if (!any) any = attribute.value;
    }
    return any;
  }

 private:
  std::unordered_map<std::string, bool> known_;
};

struct Relationship {
  std::string_view type;
  std::string_view target;
  bool external = false;
};

// Relationship id → the relationship, the first of an id counting.
std::unordered_map<std::string_view, Relationship> Relationships(std::string_view rels) {
  std::unordered_map<std::string_view, Relationship> found;
  ForEachRelationshipTag(rels, [&](const RelationshipTag& tag) {
    if (tag.id && tag.target)
      found.emplace(Trim(*tag.id),
                    Relationship{tag.type ? Trim(*tag.type) : std::string_view(), *tag.target,
                                 tag.targetMode && Trim(*tag.targetMode) == "External"});
    return true;
  });
  return found;
}

}  // namespace

std::string LowerCasePartName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

PresentationList::PresentationList(std::string_view presentation,
                                   std::string_view presentationRels) {
  const XmlPartText text = DecodeXmlPart(presentation);
  // The list's ids and relationship ids, and each section's slide ids in
  // the order given.
  std::vector<std::pair<std::string_view, std::string_view>> listed;
  std::unordered_map<std::string_view, std::string> sectionOfSlide;
  std::optional<std::string> section;  // inside a section: its name
  bool inList = false;
  RelationshipPrefixes prefixes;
  XmlScanner scanner(text.text);
  XmlToken token;
  while (scanner.Next(token)) {
    const std::string_view name = LocalName(token.text);
    if (token.kind == XmlToken::Kind::kEndTag) {
      if (name == "section") section.reset();
      if (name == "sldIdLst" && !section) inList = false;
      continue;
    }
    if (token.kind != XmlToken::Kind::kStartTag) continue;
    prefixes.Declare(token.attributes);
    if (name == "section") {
      if (token.selfClosing) continue;
      const auto sectionName = FindAttribute(token.attributes, "name");
      section = sectionName ? AttributeValue(*sectionName) : std::string();
    } else if (name == "sldIdLst" && !section) {
      // The presentation's own list, not a section's.
      hasSlideList_ = true;
      inList = !token.selfClosing;
    } else if (name == "sldId") {
      const auto id = FindAttribute(token.attributes, "id");
      if (section) {
        if (id) sectionOfSlide.emplace(Trim(*id), *section);
      } else if (inList) {
        const auto relationship = prefixes.RelationshipId(token.attributes);
        listed.emplace_back(id ? Trim(*id) : std::string_view(),
                            relationship ? Trim(*relationship) : std::string_view());
      }
    }
  }
  if (listed.empty()) return;

  const XmlPartText rels = DecodeXmlPart(presentationRels);
  const auto relationships = Relationships(rels.text);
  for (const auto& [id, relationshipId] : listed) {
    ListedSlide slide;
    slide.id = SlideId(id);
    slide.relationship = AttributeValue(relationshipId);
    if (const auto found = relationships.find(relationshipId); found != relationships.end()) {
      const Relationship& relationship = found->second;
      slide.target = AttributeValue(relationship.target);
      if (!relationship.external && IsSlideRelationship(AttributeValue(relationship.type))) {
        slide.part = ResolvePartName(kPresentationPart, slide.target);
        // Without a '%' the name as written is the same name.
        if (slide.part && slide.target.find('%') != std::string::npos) {
          const auto asWritten = ResolvePartName(kPresentationPart, slide.target, false);
          if (asWritten != slide.part) slide.partAsWritten = asWritten;
        }
      }
    }
    if (const auto found = sectionOfSlide.find(id); found != sectionOfSlide.end() && !id.empty())
      slide.section = found->second;
    if (slide.part && slide.section)
      sectionOfPart_.emplace(LowerCasePartName(*slide.part), *slide.section);
    slides_.push_back(std::move(slide));
  }
}

std::optional<std::string> PresentationList::SectionOf(std::string_view slidePartName) const {
  const auto found = sectionOfPart_.find(LowerCasePartName(slidePartName));
  if (found == sectionOfPart_.end()) return std::nullopt;
  return found->second;
}
