// Which section each slide of a deck belongs to, as the presentation part
// lists its sections.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DeckSections {
 public:
  DeckSections() = default;
  // From the bytes of ppt/presentation.xml and ppt/_rels/presentation.xml.rels;
  // empty ones (a deck without those parts) give a deck without sections.
  DeckSections(std::string_view presentation, std::string_view presentationRels);

  // The name of the section that holds the slide part named as in the
  // package ("ppt/slides/slide3.xml", in any case); nullopt when none does.
  std::optional<std::string> SectionOf(std::string_view slidePartName) const;

 private:
  std::vector<std::string> names_;
  // Lower-cased part name → index into names_.
  std::unordered_map<std::string, std::size_t> sectionOfPart_;
};
