/*
 * Checks the list that joins a presentation part with its relationships part. A section lists
 * slide ids, the slide list maps an id to a relationship id, and the relationship's target names
 * the slide part, so a section name is found for a part only if all three links hold. The helpers
 * build both parts with fixed slide ids and relationship ids that must stay in step with each
 * other. The tests then ask for sections by part name, or look at the listed slides directly.
 */
#include "notes/presentation_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";

// A presentation part with slides 256, 257, 258 and 259 as rId2 … rId5, and
// `extensions` after the slide list.
std::string Presentation(const std::string& extensions, const std::string& p14 = "p14") {
  // The last slide writes r:id before id, so the two must be told apart by their prefix and not by
  // their order. The master entry has an id and an r:id as well but lies outside the slide list.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<p:presentation xmlns:p=\"urn:p\" xmlns:r=\"urn:r\"><p:sldMasterIdLst><p:sldMasterId "
         "id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>"
         "<p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/>"
         "<p:sldId id=\"258\" r:id=\"rId4\"/><p:sldId r:id=\"rId5\" id=\"259\"/></p:sldIdLst>"
         "<p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:extLst><p:ext uri=\"{521415D9}\"><" +
         p14 + ":sectionLst xmlns:" + p14 + "=\"urn:p14\">" + extensions + "</" + p14 +
         ":sectionLst></p:ext></p:extLst></p:presentation>";
}
// The name goes in unescaped, so callers pass XML text such as "Intro &amp; scope". The prefix
// must be the one given to Presentation, which declares it; an empty id list still writes the list
// element.
std::string Section(const std::string& name, std::initializer_list<int> ids,
                    const std::string& p14 = "p14") {
  std::string section =
      "<" + p14 + ":section name=\"" + name + "\" id=\"{A}\"><" + p14 + ":sldIdLst>";
  for (int id : ids) section += "<" + p14 + ":sldId id=\"" + std::to_string(id) + "\"/>";
  return section + "</" + p14 + ":sldIdLst></" + p14 + ":section>";
}
// Slides 256 … 259 are slide parts 3, 1, 2 and 4: part numbers need not
// follow the order of the slides.
std::string Relationships(const std::string& prefix = "slides/") {
  // Id 256 leads through rId2 to slide3.xml, 257 through rId3 to slide1.xml, 258 through rId4 to
  // slide2.xml and 259 through rId5 to slide4.xml. The relationships are out of id order, and rId4
  // has its attributes turned round and in single quotes, so position cannot stand in for the id.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<Relationships xmlns=\"urn:rels\">"
         "<Relationship Id=\"rId1\" Type=\"urn:master\" Target=\"slideMasters/slideMaster1.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" +
         kSlide + "\" Target=\"" + prefix +
         "slide1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" +
         kSlide + "\" Target=\"" + prefix +
         "slide3.xml\"/>"
         "<Relationship Target='" +
         prefix + "slide2.xml' Id='rId4' Type='" + kSlide +
         "'/>"
         "<Relationship Id=\"rId5\" Type=\"" +
         kSlide + "\" Target=\"" + prefix +
         "slide4.xml\"/>"
         "</Relationships>";
}

using Sections = std::vector<std::optional<std::string>>;

// The sections of slide parts 1 … 4.
Sections Of(const PresentationList& sections) {
  // Ordered by part number, not by the order of the slides: the first entry is for slide1.xml,
  // which is slide 257.
  Sections out;
  for (int k = 1; k <= 4; ++k)
    out.push_back(sections.SectionOf("ppt/slides/slide" + std::to_string(k) + ".xml"));
  return out;
}

TEST(PresentationListTest, MapsSectionsToSlideParts) {
  // The first section holds 256 and 257, which are parts 3 and 1, and the second holds parts 2 and
  // 4. That is why the expected names alternate.
  const std::string twoSections =
      Section("Intro &amp; scope", {256, 257}) + Section("Details", {258, 259});
  // An empty section name differs from no section: slide 257 in a section named "" gives "", while
  // the slides left out give std::nullopt. Where 256 is listed in both A and B, part 3 keeps A,
  // and 257 still gets B.
  struct Case {
    const char* name;
    std::string presentation;
    std::string rels;
    Sections expected;
  } cases[] = {
      {"two sections",
       Presentation(twoSections),
       Relationships(),
       {"Intro & scope", "Details", "Intro & scope", "Details"}},
      {"another prefix",
       Presentation(Section("A", {256, 257}, "s") + Section("B", {258, 259}, "s"), "s"),
       Relationships(),
       {"A", "B", "A", "B"}},
      {"targets from the root and with dot segments",
       Presentation(twoSections),
       Relationships("/ppt/slides/../slides/./"),
       {"Intro & scope", "Details", "Intro & scope", "Details"}},
      {"slide in no section, empty section",
       Presentation(Section("", {257}) + Section("E", {})),
       Relationships(),
       {"", std::nullopt, std::nullopt, std::nullopt}},
      {"first section of a slide listed twice",
       Presentation(Section("A", {256}) + Section("B", {256, 257})),
       Relationships(),
       {"B", std::nullopt, "A", std::nullopt}},
      {"unknown slide ids",
       Presentation(Section("A", {999, 1000})),
       Relationships(),
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      {"no relationships",
       Presentation(twoSections),
       "",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      {"no sections",
       Presentation(""),
       Relationships(),
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      {"no parts", "", "", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Of(PresentationList(c.presentation, c.rels)), c.expected) << c.name;
}

TEST(PresentationListTest, PartNamesInAnyCase) {
  const PresentationList sections(Presentation(Section("A", {257})), Relationships("Slides/"));
  EXPECT_EQ(sections.SectionOf("PPT/slides/SLIDE1.xml"), "A");
  // The whole name has to match; a known part name with more text after it is another part.
  EXPECT_EQ(sections.SectionOf("ppt/slides/slide1.xml.rels"), std::nullopt);
}

TEST(PresentationListTest, ExternalTargetsNameNoPart) {
  // The target reads like the name of a slide part, but an external target lies outside the
  // package and is not resolved to one.
  const std::string rels =
      "<Relationships><Relationship Id=\"rId2\" TargetMode=\"External\" "
      "Target=\"slides/slide1.xml\"/></Relationships>";
  EXPECT_EQ(
      PresentationList(Presentation(Section("A", {256})), rels).SectionOf("ppt/slides/slide1.xml"),
      std::nullopt);
}

// The name as written is kept only where escapes make it differ.
TEST(PresentationListTest, NameAsWrittenOnlyWhereEscapesChangeIt) {
  // "a%20b" decodes to "a b", so both names are kept. "a%zz" is no valid escape and stays as it
  // is, which leaves nothing to keep apart. A target that climbs above the root gives neither
  // name, although it holds an escape.
  const struct {
    const char* target;
    std::optional<std::string> part;
    std::optional<std::string> asWritten;
  } cases[] = {
      {"slides/slide1.xml", "ppt/slides/slide1.xml", std::nullopt},
      {"slides/a%20b.xml", "ppt/slides/a b.xml", "ppt/slides/a%20b.xml"},
      {"slides/a%zz.xml", "ppt/slides/a%zz.xml", std::nullopt},
      {"../../x%20.xml", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Only rId2 has a relationship here, so the other three slides have no target.
    const std::string rels = "<Relationships><Relationship Id=\"rId2\" Type=\"" + kSlide +
                             "\" Target=\"" + c.target + "\"/></Relationships>";
    const PresentationList list(Presentation(""), rels);
    // Slides without a relationship are still listed, hence four. The assertion also guards the
    // indexing below, which would be undefined on an empty list.
    ASSERT_EQ(list.slides().size(), 4u);
    EXPECT_EQ(list.slides()[0].part, c.part);
    EXPECT_EQ(list.slides()[0].partAsWritten, c.asWritten);
  }
}

}  // namespace
