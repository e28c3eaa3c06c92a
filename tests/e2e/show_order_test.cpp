// The data forms give the slides the presentation lists, in its order;
// the notes file keeps walking slide1, slide2, … as the Windows program does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"
#include "support/deck_parts.h"
#include "zip_writer.h"

namespace {

// Replaces the default Japanese locale of Sandbox::Run, because the messages expected below are
// the English ones.
const std::vector<std::string> kEnglish = {"LANG=C.UTF-8"};
const std::string kTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Used by the strict case both as the namespace of the id attribute and as the stem of the
// relationship types.
const std::string kStrict = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// A presentation part whose list holds `entries` (sldId elements, prefix
// "p", relationships prefix "r").
std::string Presentation(const std::string& entries) {
  // With no entries the list element is still there but empty, which is a different case from a
  // package without the presentation part.
  return std::string(kXmlDeclaration) + "\r\n<p:presentation xmlns:r=\"" + kTransitional +
         "\" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:sldIdLst>" +
         entries + "</p:sldIdLst></p:presentation>";
}

// List entries for slide parts `ks`: id 255 + k, relationship rId<k+1>.
std::string Entries(const std::vector<int>& ks) {
  std::string entries;
  // The order of `ks` is the show order, and repeats are kept: {2, 1, 2} gives ids 257, 256, 257
  // with rId3, rId2, rId3.
  for (const int k : ks)
    entries += "<p:sldId id=\"" + std::to_string(255 + k) + "\" r:id=\"rId" +
               std::to_string(k + 1) + "\"/>";
  return entries;
}

// Slide k's parts: titled Tk, its notes Nk.
void AddSlide(int k, std::map<std::string, std::string>& parts) {
  const std::string n = std::to_string(k);
  // The slide, its relationships and its notes share the number k, so a title Tk beside notes Nk
  // in the output shows that both came from the same slide.
  parts["ppt/slides/slide" + n + ".xml"] = TitledSlidePart("T" + n);
  parts["ppt/slides/_rels/slide" + n + ".xml.rels"] = SlideRelsPart(k);
  parts["ppt/notesSlides/notesSlide" + n + ".xml"] = NotesPart({"N" + n});
}

// A deck of slide parts 1 … `slides` whose presentation lists `entries`
// through relationships rId2 … (slides/slide1.xml …) and `moreRels`.
std::map<std::string, std::string> Deck(int slides, const std::string& entries,
                                        const std::string& moreRels = "") {
  std::map<std::string, std::string> parts;
  std::vector<std::string> targets;
  // Parts are made for 1 … `slides` whatever `entries` says, so a case can leave a part unlisted
  // or list one that has no relationship.
  for (int k = 1; k <= slides; ++k) {
    AddSlide(k, parts);
    targets.push_back("slides/slide" + std::to_string(k) + ".xml");
  }
  parts["ppt/presentation.xml"] = Presentation(entries);
  std::string rels = PresentationRelsPart(targets);
  // The extra relationships must go inside the root element. This relies on the closing tag being
  // present: otherwise rfind gives npos and insert throws.
  rels.insert(rels.rfind("</Relationships>"), moreRels);
  parts["ppt/_rels/presentation.xml.rels"] = rels;
  return parts;
}

std::string Zip(const std::map<std::string, std::string>& parts) {
  std::vector<ZipEntry> entries = {{"[Content_Types].xml", std::string(kXmlDeclaration)}};
  // The map iterates in name order, so the archive's entry order says nothing about the show
  // order.
  for (const auto& [name, data] : parts) entries.push_back({name, data});
  return BuildZip(entries);
}

// One JSON Lines record of talk.pptx; "null" for what is not there.
std::string Record(int slide, const std::string& id, const std::string& title,
                   const std::string& notes) {
  // Nothing is escaped, so the titles and notes passed in must need no JSON escaping. The word
  // null is written bare; `id` is also text, so that it can be null.
  const auto quoted = [](const std::string& s) { return s == "null" ? s : "\"" + s + "\""; };
  return "{\"deck\":\"talk.pptx\",\"slide\":" + std::to_string(slide) + ",\"slide_id\":" + id +
         ",\"title\":" + quoted(title) +
         ",\"section\":null,\"hidden\":false,\"notes\":" + quoted(notes) + "}\n";
}

std::string Said(const std::string& text) { return msg::Line("talk.pptx", text); }

// The Markdown headings, one per line.
std::string Headings(const std::string& markdown) {
  // Keeps only the "## " slide headings; section headings ("# ") and the notes text are dropped.
  std::string headings;
  std::size_t start = 0;
  while (start < markdown.size()) {
    const std::size_t end = markdown.find('\n', start);
    const std::string line = markdown.substr(start, end - start);
    if (line.starts_with("## ")) headings += line + "\n";
    // An unfinished last line ends the loop here: npos + 1 wraps to 0, which would start the scan
    // again from the top.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return headings;
}

// Table-driven: each case is one deck, run once per data format with the same exit status and
// error text expected from both. Slides are numbered by their place in the list, not by part
// number, so with the list reversed slide 1 is T3 with id 258.
TEST(ShowOrderTest, DataFormsGiveTheListedSlidesInTheShowsOrder) {
  // Slide 2 listed with its part gone, for the cases that want one.
  std::map<std::string, std::string> gone = Deck(3, Entries({1, 2, 3}));
  // The slide goes together with its relationship part, while the presentation still lists it as
  // id 257. Its record therefore keeps place 2 and its id, with null title and notes.
  for (const char* name : {"ppt/slides/slide2.xml", "ppt/slides/_rels/slide2.xml.rels"})
    gone.erase(name);
  std::map<std::string, std::string> noPresentation = Deck(2, "");
  // The presentation's relationship part stays behind; without the list itself the slides are
  // expected by part number, with null ids.
  noPresentation.erase("ppt/presentation.xml");
  std::map<std::string, std::string> noRels = Deck(2, Entries({2, 1}));
  // The slide part stays, so its title T1 is still read; only the link to its notes is lost, and
  // the notes become null.
  noRels.erase("ppt/slides/_rels/slide1.xml.rels");

  std::map<std::string, std::string> strict = Deck(2, "");
  // Prefix r is bound to an unrelated namespace here, so r:id="rId2" is a decoy and x:id is the
  // real reference. A reader matching prefixes instead of namespaces would fail. The second entry
  // also swaps the attribute order.
  strict["ppt/presentation.xml"] =
      std::string(kXmlDeclaration) +
      "\r\n<q:presentation xmlns:q=\"http://purl.oclc.org/ooxml/presentationml/main\" "
      "xmlns:x=\"" +
      kStrict + "\" xmlns:r=\"urn:other\"><q:sldIdLst>" +
      "<q:sldId id=\"900\" r:id=\"rId2\" x:id=\"s2\"/><q:sldId x:id=\"s1\" id=\"901\"/>" +
      "</q:sldIdLst></q:presentation>";
  // One target is absolute and the other relative to ppt/; both must resolve. The list names s2
  // first, so slide2.xml (id 900) becomes slide 1 and slide1.xml (id 901) slide 2.
  strict["ppt/_rels/presentation.xml.rels"] =
      "<Relationships><Relationship Id=\"s1\" Type=\"" + kStrict +
      "/slide\" Target=\"/ppt/slides/slide1.xml\"/><Relationship Id=\"s2\" Type=\"" + kStrict +
      "/slide\" Target=\"slides/slide2.xml\"/></Relationships>";

  const std::string missingPart =
      Said("listed slide part missing or unreadable: ppt/slides/slide2.xml");
  const struct {
    const char* name;
    std::map<std::string, std::string> parts;
    // Put before the common arguments; the -v cases use it to get the notices about left-out
    // slides.
    std::vector<std::string> switches;
    // 0 when every listed slide was read, 2 when something was missing but records were still
    // written.
    int status;
    // The whole error text, in order. In the case of entries naming nothing, rId8 climbs out of
    // the package, rId9 is external and rId7 has no relationship at all, so only the last message
    // lacks a target in brackets.
    std::string errors;
    // A slide listed again gets no second record: {2, 1, 2} plus rId9, which points at slide1.xml,
    // still gives two records.
    std::string jsonl;
    // A slide without a readable title gets the bare heading "## Slide 2".
    std::string headings;
  } cases[] = {
      {"list reversed",
       Deck(3, Entries({3, 2, 1})),
       {},
       0,
       "",
       Record(1, "258", "T3", "N3") + Record(2, "257", "T2", "N2") + Record(3, "256", "T1", "N1"),
       "## Slide 1: T3\n## Slide 2: T2\n## Slide 3: T1\n"},
      {"a listed slide's part missing keeps its place",
       gone,
       {},
       2,
       missingPart,
       Record(1, "256", "T1", "N1") + Record(2, "257", "null", "null") +
           Record(3, "258", "T3", "N3"),
       "## Slide 1: T1\n## Slide 2\n## Slide 3: T3\n"},
      {"its relationship part missing",
       noRels,
       {},
       2,
       Said("listed slide part missing or unreadable: ppt/slides/_rels/slide1.xml.rels"),
       Record(1, "257", "T2", "N2") + Record(2, "256", "T1", "null"),
       "## Slide 1: T2\n## Slide 2: T1\n"},
      {"a leftover part is no slide, named under -v",
       Deck(3, Entries({2, 1})),
       {"-v"},
       0,
       Said("slide part not in the presentation's slide list, left out: ppt/slides/slide3.xml"),
       Record(1, "257", "T2", "N2") + Record(2, "256", "T1", "N1"),
       "## Slide 1: T2\n## Slide 2: T1\n"},
      {"a leftover part unnamed without -v",
       Deck(3, Entries({2, 1})),
       {},
       0,
       "",
       Record(1, "257", "T2", "N2") + Record(2, "256", "T1", "N1"),
       "## Slide 1: T2\n## Slide 2: T1\n"},
      {"strict namespaces and other prefixes",
       strict,
       {},
       0,
       "",
       Record(1, "900", "T2", "N2") + Record(2, "901", "T1", "N1"),
       "## Slide 1: T2\n## Slide 2: T1\n"},
      {"a slide listed twice, by its relationship or its part",
       Deck(2, Entries({2, 1, 2}) + "<p:sldId id=\"300\" r:id=\"rId9\"/>",
            "<Relationship Id=\"rId9\" Type=\"" + kTransitional +
                "/slide\" Target=\"/ppt/slides/slide1.xml\"/>"),
       {"-v"},
       0,
       Said("slide listed more than once, given at its first place only: ppt/slides/slide2.xml") +
           Said("slide listed more than once, given at its first place only: "
                "ppt/slides/slide1.xml"),
       Record(1, "257", "T2", "N2") + Record(2, "256", "T1", "N1"),
       "## Slide 1: T2\n## Slide 2: T1\n"},
      {"entries that name nothing inside the package",
       Deck(1,
            Entries({1}) +
                "<p:sldId id=\"300\" r:id=\"rId8\"/><p:sldId id=\"301\" r:id=\"rId9\"/>" +
                "<p:sldId id=\"302\" r:id=\"rId7\"/>",
            "<Relationship Id=\"rId8\" Type=\"" + kTransitional +
                "/slide\" Target=\"../../slide1.xml\"/><Relationship Id=\"rId9\" Type=\"" +
                kTransitional + "/slide\" TargetMode=\"External\" Target=\"slides/slide1.xml\"/>"),
       {},
       2,
       Said("listed slide's relationship names no part inside the package: rId8 "
            "(../../slide1.xml)") +
           Said("listed slide's relationship names no part inside the package: rId9 "
                "(slides/slide1.xml)") +
           Said("listed slide's relationship names no part inside the package: rId7"),
       Record(1, "256", "T1", "N1") + Record(2, "300", "null", "null") +
           Record(3, "301", "null", "null") + Record(4, "302", "null", "null"),
       "## Slide 1: T1\n## Slide 2\n## Slide 3\n## Slide 4\n"},
      {"no presentation part: by part number, and said",
       noPresentation,
       {},
       2,
       Said("the presentation has no readable slide list; slides taken by part number"),
       Record(1, "null", "T1", "N1") + Record(2, "null", "T2", "N2"),
       "## Slide 1: T1\n## Slide 2: T2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sandbox for each case, so no deck or leftover carries over to the next one.
    Sandbox box(Sandbox::Libraries::None);
    const fs::path decks = box.root() / "decks";
    box.Write("decks/talk.pptx", Zip(c.parts));
    for (const char* format : {"jsonl", "markdown"}) {
      SCOPED_TRACE(format);
      std::vector<std::string> args = c.switches;
      // The deck is named without a folder because the run starts in `decks`; the messages and the
      // "deck" field are expected to show just talk.pptx.
      args.insert(args.end(), {"-c", std::string("--format=") + format, "talk.pptx"});
      const RunResult r = box.Run(args, std::nullopt, decks, kEnglish);
      EXPECT_EQ(r.exitStatus, c.status);
      EXPECT_EQ(r.errors, c.errors);
      // JSON Lines output is compared whole, Markdown by its headings alone, so this test does not
      // check the notes text in Markdown.
      EXPECT_EQ(std::string(format) == "jsonl" ? r.out : Headings(r.out),
                std::string(format) == "jsonl" ? c.jsonl : c.headings);
    }
  }
}

// The notes file walks the slide parts by number, whatever the list says.
TEST(ShowOrderTest, TheNotesFileKeepsThePartNumbersOrder) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  // The list order 3, 1, 2 differs from the part order, so the expected N1, N2, N3 can only come
  // from walking the part numbers.
  box.Write("decks/talk.pptx", Zip(Deck(3, Entries({3, 1, 2}))));
  const RunResult r = box.Run({"-c", "talk.pptx"}, std::nullopt, decks, kEnglish);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(SameBytes(r.out, msg::Header(1) + "N1\r\n\r\n" + msg::Header(2) + "N2\r\n\r\n" +
                                   msg::Header(3) + "N3\r\n\r\n"));
}

// A presentation that lists no slide gives no records and is no failure;
// one whose listed slides are all gone is nothing read.
TEST(ShowOrderTest, AnEmptyListIsNoFailureAListOfGoneSlidesIsNothingRead) {
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  box.Write("decks/empty.pptx", Zip(Deck(0, "")));
  // This package has no relationship part, so the listed rId2 leads nowhere. With no other slide
  // to give, the status is 1, not the 2 of a partly read deck.
  box.Write("decks/gone.pptx", Zip({{"ppt/presentation.xml", Presentation(Entries({1}))}}));
  const RunResult empty =
      box.Run({"-c", "--format=jsonl", "empty.pptx"}, std::nullopt, decks, kEnglish);
  EXPECT_EQ(empty.exitStatus, 0);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.errors, "");
  const RunResult gone =
      box.Run({"-c", "--format=jsonl", "gone.pptx"}, std::nullopt, decks, kEnglish);
  EXPECT_EQ(gone.exitStatus, 1);
  EXPECT_EQ(gone.out, "");
  EXPECT_EQ(gone.errors, msg::Line("gone.pptx",
                                   "listed slide's relationship names no part inside the "
                                   "package: rId2") +
                             msg::Line("gone.pptx", msg::en::kNothingRead));
}

}  // namespace
