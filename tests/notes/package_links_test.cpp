/*
 * Checks two steps of finding a slide's notes: resolving a relationship target against the name of
 * its source part, and picking the notes relationship out of the bytes of a relationships part.
 * The second builds on the first's rules, since its expected names come out decoded and free of
 * dot segments. Both are driven by tables, where std::nullopt means that no part is named. The
 * helpers wrap relationships into a complete part and re-encode it, so one expected name can be
 * held against many spellings of the same content.
 */
#include "notes/package_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A target is relative to the source's folder: from ppt/slides/slide3.xml, ".." leaves ppt, so
// "../notesSlides/notesSlide7.xml" becomes ppt/notesSlides/notesSlide7.xml. Escapes are decoded in
// the target but not in the source, hence "ppt/a%20b/n .xml", and malformed ones such as "%zz"
// stay as text. Decoding must not open a way past the root check: "%2E%2E" climbs like "..". An
// escaped backslash yields no name even with two climbs, which "../../n.xml" is allowed.
TEST(ResolvePartName, AsThePackageRulesSay) {
  const std::optional<std::string> none;
  struct Case {
    const char* source;
    const char* target;
    std::optional<std::string> name;
  } cases[] = {
      {"ppt/slides/slide3.xml", "../notesSlides/notesSlide7.xml",
       "ppt/notesSlides/notesSlide7.xml"},
      {"/ppt/slides/slide3.xml", "../notesSlides/notesSlide7.xml",
       "ppt/notesSlides/notesSlide7.xml"},
      {"ppt/slides/slide3.xml", "notes.xml", "ppt/slides/notes.xml"},
      {"ppt/slides/slide3.xml", "/ppt/x.xml", "ppt/x.xml"},
      {"ppt/slides/slide3.xml", "./.././notesSlides/./n.xml", "ppt/notesSlides/n.xml"},
      {"ppt/slides/slide3.xml", "../../n.xml", "n.xml"},
      {"ppt/slides/slide3.xml", "../notesSlides/notes%20slide.xml",
       "ppt/notesSlides/notes slide.xml"},
      {"ppt/slides/slide3.xml", "../notes%C3%A9.xml", "ppt/notes\xC3\xA9.xml"},
      {"ppt/slides/slide3.xml", "n%zz%2.xml", "ppt/slides/n%zz%2.xml"},
      {"slide.xml", "n.xml", "n.xml"},
      // Segments climbed out of one after another, past ones just entered.
      {"a/b/c/slide.xml", "../../x/./../y/n.xml", "a/y/n.xml"},
      {"ppt/slides/slide3.xml", "%2E/x/%2E%2E/n.xml", "ppt/slides/n.xml"},
      {"ppt/a%20b/slide.xml", "n%20.xml", "ppt/a%20b/n .xml"},
      // Never above the package root, however it is written.
      {"ppt/slides/slide3.xml", "../../../n.xml", none},
      {"ppt/slides/slide3.xml", "/../n.xml", none},
      {"ppt/slides/slide3.xml", "%2E%2E/%2E%2E/%2E%2E/n.xml", none},
      {"ppt/slides/slide3.xml", "..%2F..%2F..%2Fn.xml", none},
      {"ppt/slides/slide3.xml", "..%5C..%5Cn.xml", none},
      {"ppt/../slide3.xml", "../n.xml", none},
      // Folders are no parts.
      {"ppt/slides/slide3.xml", "../notesSlides/", none},
      {"ppt/slides/slide3.xml", "..", none},
      {"ppt/slides/slide3.xml", "", none},
  };
  // Both sides are optionals, so an empty string returned for a folder or an empty target would
  // fail against std::nullopt.
  for (const auto& c : cases)
    EXPECT_EQ(ResolvePartName(c.source, c.target), c.name) << c.source << " + " << c.target;
}

std::string Rels(const std::string& relationships) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         relationships + "</Relationships>";
}

const std::string kNotesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
// Stands ahead of the notes relationship in the tests, so taking the first relationship whatever
// its type would give the layout part.
const std::string kLayout =
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>";

// Pads each character with a zero byte, which is right for ASCII input alone: "A" becomes 41 00 in
// little-endian order and 00 41 in big-endian, after the matching byte-order mark.
std::string Utf16(const std::string& ascii, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : ascii) {
    out += littleEndian ? c : '\0';
    out += littleEndian ? '\0' : c;
  }
  return out;
}

TEST(LinkedNotesPart, FollowsTheNotesRelationship) {
  const std::string notes =
      "<Relationship Id=\"rId2\" Type=\"" + kNotesType + "\" Target=\"../notesSlides/n%207.xml\"/>";
  const std::string oneLine = Rels(kLayout + notes);
  std::string lines = oneLine;
  // Steps over the three characters just written: "<a><b>" matches at 2, becomes "<a>\n<b>", and
  // the search resumes at 5, on the "b". The declaration is already followed by a line break and
  // is left as it is.
  for (std::size_t at = 0; (at = lines.find("><", at)) != std::string::npos; at += 3)
    lines.replace(at, 2, ">\n<");
  // Holds a plain space where the other spelling has "%20", and both must lead to the same part
  // name.
  const std::string singleQuoted =
      "<Relationship Target='../notesSlides/n 7.xml' Id='rId2'\n Type='" + kNotesType + "'/>";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one line after the declaration", oneLine},
      {"declaration without a line break",
       "<?xml version=\"1.0\"?>" + oneLine.substr(oneLine.find("<Relationships"))},
      {"a line per element, trailing newline", lines + "\n"},
      {"UTF-8 mark", "\xEF\xBB\xBF" + oneLine},
      {"UTF-16 LE", Utf16(lines, true)},
      {"UTF-16 BE", Utf16(oneLine, false)},
      {"other attribute order and quotes", Rels(singleQuoted)},
      {"prefixed elements", "<r:Relationships xmlns:r=\"x\"><r:Relationship Type=\"" + kNotesType +
                                "\" Target=\"../notesSlides/n&#x20;7.xml\"/></r:Relationships>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LinkedNotesPart("ppt/slides/slide2.xml", c.bytes), "ppt/notesSlides/n 7.xml")
        << c.name;
}

TEST(LinkedNotesPart, NoNotes) {
  const std::string external = "<Relationship Id=\"rId3\" Type=\"" + kNotesType +
                               "\" Target=\"http://example.com/n.xml\" TargetMode=\"External\"/>";
  // Three climbs from ppt/slides, which is two folders deep, lead above the package root.
  const std::string outside =
      "<Relationship Id=\"rId3\" Type=\"" + kNotesType + "\" Target=\"../../../n.xml\"/>";
  // The std::string wrappers are needed: a braced list in a range-for must have elements of one
  // type.
  for (const std::string& bytes :
       {Rels(kLayout), Rels(external), Rels(outside), std::string(), std::string("\xFF\xFE"),
        Rels("<!-- <Relationship Type=\"" + kNotesType + "\" Target=\"n.xml\"/> -->")})
    EXPECT_EQ(LinkedNotesPart("ppt/slides/slide1.xml", bytes), std::nullopt) << bytes;
  // An external link does not hide an internal one after it.
  EXPECT_EQ(LinkedNotesPart("ppt/slides/slide1.xml",
                            Rels(external + "<Relationship Id=\"rId4\" Type=\"" + kNotesType +
                                 "\" Target=\"../notesSlides/notesSlide1.xml\"/>")),
            "ppt/notesSlides/notesSlide1.xml");
}

}  // namespace
