/*
 * Checks how a notes part's number is read from a slide's relationship text, and how text is
 * converted to an int. FindNotesNumber says separately whether a link is there and which number it
 * carries. TextToIntDef hands back the caller's default for text that is no int.
 */
#include "notes/notes_link.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A link whose number cannot be read is still found and carries -1; only a text without the link
// path gives false. 2147483647 is the largest number taken, and one more gives -1 rather than a
// wrapped value.
TEST(FindNotesNumber, ReadsTheNumberUpToTheNextXmlSuffix) {
  const struct {
    std::string rels;
    bool found;
    int number;
  } cases[] = {
      {"Target=\"../notesSlides/notesSlide1.xml\"", true, 1},
      {"Target=\"../notesSlides/notesSlide999.xml\"", true, 999},
      {"Target=\"../notesSlides/notesSlide1000.xml\"", true, 1000},
      {"Target=\"../notesSlides/notesSlide1100.xml\"", true, 1100},
      {"Target=\"../notesSlides/notesSlide07.xml\"", true, 7},
      {"Target=\"../notesSlides/notesSlide.xml\"", true, -1},
      {"Target=\"../notesSlides/notesSlideA.xml\"", true, -1},
      {"Target=\"../notesSlides/notesSlide$1F.xml\"", true, 31},
      {"Target=\"../notesSlides/notesSlide2147483647.xml\"", true, 2147483647},
      {"Target=\"../notesSlides/notesSlide2147483648.xml\"", true, -1},
      {"Target=\"../notesSlides/notesSlide99999999999999999999.xml\"", true, -1},
      {"Target=\"../notesSlides/notesSlide3\"", true, -1},       // no ".xml" after it
      {"Target=\"../notesslides/notesSlide3.xml\"", false, -1},  // case-sensitive
      {"<Relationships/>", false, -1},
      {"", false, -1},
      // The first link counts.
      {"notesSlides/notesSlide4.xml notesSlides/notesSlide5.xml", true, 4},
  };
  for (const auto& c : cases) {
    const NotesLink link = FindNotesNumber(c.rels);
    EXPECT_EQ(link.found, c.found) << c.rels;
    EXPECT_EQ(link.number, c.number) << c.rels;
  }
}

// Blanks are allowed before the number but not after it: "  12" is 12, "12 " is the default.
TEST(TextToIntDef, FollowsTheRunTimeLibraryConversion) {
  const struct {
    const char* text;
    // No row converts to -1 itself, so -1 here means the default passed in the loop below.
    int value;
  } cases[] = {
      {"12", 12},
      {"  12", 12},
      {"+12", 12},
      {"-12", -12},
      {"$ff", 255},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0X1a", 26},
      {"-$10", -16},
      {"", -1},
      {" ", -1},
      {"-", -1},
      {"$", -1},
      {"0x", -1},
      {"12 ", -1},
      {"1.5", -1},
      {"1e3", -1},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToIntDef(c.text, -1), c.value) << c.text;
}

}  // namespace
