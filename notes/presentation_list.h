// What the presentation part says about its slides, from one reading of it
// and its relationships: the slides the show has, in its order, and the
// section that holds each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One entry of the presentation's slide list.
struct ListedSlide {
  std::optional<std::int64_t> id;  // the entry's id, when it is a number
  std::string relationship;        // its relationship id, as written
  // The slide part its relationship names, as the archive names it;
  // nullopt when there is no such relationship, or it is external, of
  // another type than a slide's, or its target climbs out of the package.
  std::optional<std::string> part;
  // The same target with its percent-escapes left as written, where that
  // differs (an archive may store the escaped name).
  std::optional<std::string> partAsWritten;
  std::string target;  // the relationship's target as written, for reports
  std::optional<std::string> section;
};

class PresentationList {
 public:
  PresentationList() = default;
  // From the bytes of ppt/presentation.xml and ppt/_rels/presentation.xml.rels
  // (UTF-8, or UTF-16 with its mark); empty ones give a deck without a
  // list and without sections.
  PresentationList(std::string_view presentation, std::string_view presentationRels);

  // The presentation holds a slide list (perhaps an empty one).
  bool hasSlideList() const { return hasSlideList_; }
  // Its entries in the show's order, every one as listed (twice too).
  const std::vector<ListedSlide>& slides() const { return slides_; }

  // The name of the section that holds the slide part named as in the
  // package ("ppt/slides/slide3.xml", in any case); nullopt when none does.
  std::optional<std::string> SectionOf(std::string_view slidePartName) const;

 private:
  bool hasSlideList_ = false;
  std::vector<ListedSlide> slides_;
  // Lower-cased part name → its section's name.
  std::unordered_map<std::string, std::string> sectionOfPart_;
};

// Part names in the package are compared without regard to ASCII case.
std::string LowerCasePartName(std::string_view name);
