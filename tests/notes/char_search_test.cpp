#include "notes/char_search.h"

#include <gtest/gtest.h>

#include <string>

#include "support/code_page.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

struct FindCase {
  const char* name;
  std::string text;
  std::string sub;
  std::size_t utf8;   // expected where every byte starts a character
  std::size_t cp932;  // expected in Shift_JIS
};

// 0x83 0x5C is a katakana whose second byte is "\"; 0x88 is a lead byte and
// also a valid second byte, so runs of it pair up from the left.
const FindCase kFindCases[] = {
    {"plain", "abcabc", "ca", 2, 2},
    {"at start", "abc", "ab", 0, 0},
    {"at end", "abc", "c", 2, 2},
    {"absent", "abc", "d", npos, npos},
    {"empty sub", "abc", "", npos, npos},
    {"sub longer than text", "ab", "abc", npos, npos},
    {"empty text", "", "a", npos, npos},
    {"second byte only", "\x83\x5C", "\\", 1, npos},
    {"second byte then real one", "\x83\x5C\\", "\\", 1, 2},
    {"lead run, even", std::string("\x88\x88\x88\x41"), "\x88\x41", 2, 2},
    {"lead run, odd", std::string("\x88\x88\x88\x88\x41"), "\x88\x41", 3, npos},
    {"match inside run skipped", std::string("\x88\x88\x88\x88\x88\x41\x88\x88\x41"),
     "\x88\x88\x41", 3, 6},
    {"lead byte at the very end", "ab\x88", "\x88", 2, 2},
    {"first byte matches on a second byte, later a boundary",
     std::string("\x82\x61\x62\x82\x61\x61\x62"), "ab", 1, 5},
    {"two-byte sub", std::string("x\x82\xA0\x82\xA2"), "\x82\xA2", 3, 3},
    {"two-byte sub across characters", std::string("\x82\x82\xA0\x41"), "\x82\xA0", 1, npos},
};

class CharSearchTest : public CodePageTest {};

TEST_P(CharSearchTest, MatchesStartOnlyAtCharacterBoundaries) {
  const bool cp932 = GetParam() == "CP932";
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharSearcher(codePage()).Find(c.text, c.sub), cp932 ? c.cp932 : c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CharSearchTest, ::testing::Values("UTF-8", "CP932"));

TEST_F(Cp932Test, SearchFromPositionWalksFromThere) {
  const CharSearcher searcher(codePage());
  const std::string text = "\x88\x88\x88\x41";
  EXPECT_EQ(searcher.Find(text, "\x88\x41", 0), 2u);
  EXPECT_EQ(searcher.Find(text, "\x88\x41", 1), npos);  // 1 and 2 pair up
  EXPECT_EQ(searcher.Find(text, "\x88\x88", 1), 1u);
  EXPECT_EQ(searcher.Find(text, "A", 4), npos);
  EXPECT_EQ(searcher.Find(text, "A", 5), npos);
}

// Boundaries come from the walk from the start however far back it reaches.
TEST_F(Cp932Test, LongLeadByteRun) {
  std::string text(100001, '\x88');
  text += "A";
  EXPECT_EQ(CharSearcher(codePage()).Find(text, "\x88\x41"), 100000u);
  text.erase(0, 1);
  EXPECT_EQ(CharSearcher(codePage()).Find(text, "\x88\x41"), npos);
  EXPECT_EQ(CharSearcher(codePage()).Find(text, "A"), 100000u);
}

}  // namespace
