// The sections list slides by their ids; the presentation's slide list maps
// each id to a relationship, and the relationship names the slide part.

#include "notes/deck_sections.h"

#include <utility>

#include "notes/xml_scanner.h"

namespace {

using Map = std::unordered_map<std::string_view, std::string_view>;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// A relationship's target, relative to the presentation part's folder or
// from the package root, as a part name: "slides/slide3.xml" →
// "ppt/slides/slide3.xml", "/ppt/slides/slide3.xml" → the same.
std::string PartName(std::string_view target) {
  std::vector<std::string_view> segments;
  if (!target.starts_with('/')) segments.push_back("ppt");
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t end = target.find('/', start);
    if (end == std::string_view::npos) end = target.size();
    const std::string_view segment = target.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string_view segment : segments) {
    if (!name.empty()) name += '/';
    name += segment;
  }
  return LowerCase(name);
}

// Relationship id → target, for the relationships to parts inside the package.
Map Targets(std::string_view rels) {
  Map targets;
  XmlScanner scanner(rels);
  XmlToken token;
  while (scanner.Next(token)) {
    if (token.kind != XmlToken::Kind::kStartTag || LocalName(token.text) != "Relationship")
      continue;
    const auto id = FindAttribute(token.attributes, "Id");
    const auto target = FindAttribute(token.attributes, "Target");
    const auto mode = FindAttribute(token.attributes, "TargetMode");
    if (id && target && !(mode && Trim(*mode) == "External")) targets.emplace(Trim(*id), *target);
  }
  return targets;
}

}  // namespace

DeckSections::DeckSections(std::string_view presentation, std::string_view presentationRels) {
  // Slide id → relationship id (the presentation's slide list), and the
  // slide ids of each section in the order given; the first one counts.
  Map relationshipOfSlide;
  std::vector<std::pair<std::string_view, std::size_t>> sectionOfSlide;
  bool inSection = false;
  XmlScanner scanner(presentation);
  XmlToken token;
  while (scanner.Next(token)) {
    if (token.kind == XmlToken::Kind::kEndTag) {
      if (LocalName(token.text) == "section") inSection = false;
      continue;
    }
    if (token.kind != XmlToken::Kind::kStartTag) continue;
    const std::string_view name = LocalName(token.text);
    if (name == "section") {
      inSection = !token.selfClosing;
      if (inSection) {
        const auto sectionName = FindAttribute(token.attributes, "name");
        names_.push_back(sectionName ? AttributeValue(*sectionName) : std::string());
      }
    } else if (name == "sldId") {
      const auto id = FindAttribute(token.attributes, "id");
      if (!id) continue;
      if (inSection) {
        sectionOfSlide.emplace_back(Trim(*id), names_.size() - 1);
      } else if (const auto relationship = FindAttribute(token.attributes, "id", true)) {
        relationshipOfSlide.emplace(Trim(*id), Trim(*relationship));
      }
    }
  }
  if (sectionOfSlide.empty()) return;

  const Map targets = Targets(presentationRels);
  for (const auto& [slide, section] : sectionOfSlide) {
    const auto relationship = relationshipOfSlide.find(slide);
    if (relationship == relationshipOfSlide.end()) continue;
    const auto target = targets.find(relationship->second);
    if (target == targets.end()) continue;
    sectionOfPart_.emplace(PartName(AttributeValue(target->second)), section);
  }
}

std::optional<std::string> DeckSections::SectionOf(std::string_view slidePartName) const {
  const auto found = sectionOfPart_.find(LowerCase(slidePartName));
  if (found == sectionOfPart_.end()) return std::nullopt;
  return names_[found->second];
}
