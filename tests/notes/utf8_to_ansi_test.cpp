#include "notes/utf8_to_ansi.h"

#include <gtest/gtest.h>

#include <string>

#include "support/code_page.h"
#include "support/expect_app_error.h"
#include "common/app_error.h"
#include "support/reference_algorithms.h"

namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  std::string input;
  std::string expected;
};

void ExpectConversions(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(Utf8ToAnsi(c.input)), Hex(c.expected));
  }
}

TEST_F(Utf8Test, DecodesAsComputedFromLeadBytes) {
  ExpectConversions({
      {"empty", "", ""},
      {"ascii", "abc", "abc"},
      {"three bytes", "\xE3\x81\x82", "\xE3\x81\x82"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      // Continuation bytes give their low six bits whatever their top bits.
      {"unchecked continuation", "\xC3\x41", "\xC3\x81"},
      {"unchecked continuations", "\xE3\xC1\xC2", "\xE3\x81\x82"},
      // A zero byte in a continuation place adds no bits: units 0041 3001 0042.
      {"zero continuation", "\x41\xE3\x00\x41\x42"s, "A\xE3\x80\x81" "B"},
      // Missing continuation bytes at the end read as zero.
      {"lone three-byte lead at end", "A\xE3", "A\xE3\x80\x80"},
      {"lone two-byte lead at end", "A\xC3", "A\xC3\x80"},
      {"cut four-byte sequence", "\xF0\x9F", "\xF0\x9F\x80\x80"},
      {"zero lead byte ends the text", "AB\0CD"s, "AB"},
      {"zero byte inside a long ASCII run", "ABCDEFGHIJK\0LMNOPQRSTUVWXYZ"s, "ABCDEFGHIJK"},
      {"long ASCII runs around a character", "ABCDEFGHIJ\xE3\x81\x82KLMNOPQRSTUVWX",
       "ABCDEFGHIJ\xE3\x81\x82KLMNOPQRSTUVWX"},
      {"overlong zero ends the text", "A\xC0\x80" "B", "A"},
      {"three-byte overlong zero", "\xE0\x80\x80xyz", ""},
      {"overlong form decoded as computed", "\xC1\x81", "A"},
      {"lone surrogate from three bytes", "\xED\xA0\x80", "\xEF\xBF\xBD"},
  });
}

// A four-byte sequence that a surrogate pair cannot carry gives U+FFFD.
TEST_F(Utf8Test, FourByteSequenceOutsideTheSupplementaryPlanes) {
  ExpectConversions({
      {"overlong", "\xF0\x8F\xBF\xBF", "\xEF\xBF\xBD"},
      {"lone lead at end", "x\xF0", "x\xEF\xBF\xBD"},
      {"overlong zero", "\xF0\x80\x80\x80" "A", "\xEF\xBF\xBD" "A"},
      {"just above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
      {"highest lead", "\xF7\xBF\xBF\xBF", "\xEF\xBF\xBD"},
  });
}

TEST_F(Cp932Test, ConvertsToTheSystemCodePage) {
  ExpectConversions({
      {"hiragana a", "\xE3\x81\x82", "\x82\xA0"},
      {"lone lead at end is the ideographic space", "\xE3", "\x81\x40"},
      {"zero continuation", "\x41\xE3\x00\x41\x42"s, "A\x81\x41" "B"},
      {"no equivalent", "\xF0\x9F\x98\x80", "?"},
      {"no equivalent between text", "a\xF0\x9F\x98\x80" "b", "a?b"},
      {"lone surrogate", "\xED\xA0\x80", "?"},
      {"replacement character", "\xF4\x90\x80\x80", "?"},
      {"mixed", "x\xE6\x97\xA5\xE6\x9C\xAC y", "x\x93\xFA\x96\x7B y"},
  });
}

TEST_F(Utf8Test, RaisesOnByteThatCannotStartSequence) {
  const std::string bad[] = {
      "\x80", "A\xBF", "\xF8", "\xFF", "\xE3\x81\x82\x82",
      // Decoding goes on after an overlong zero: the text ends there, but a
      // bad lead byte further on still counts.
      "\xC0\x80\x80",
  };
  for (const std::string& input : bad) {
    SCOPED_TRACE(Hex(input));
    ExpectAppError([&] { Utf8ToAnsi(input); }, "UTF-8 Unknown code.");
  }
  // After a zero byte in a lead place nothing more is looked at.
  EXPECT_EQ(Utf8ToAnsi("A\0\x80"s), "A");
}

class Utf8ToAnsiInCodePage : public CodePageTest {};

// Long inputs are converted piece by piece; the pieces must join seamlessly,
// with no surrogate pair cut in two, in either code page.
TEST_P(Utf8ToAnsiInCodePage, LongInputMatchesOneBufferConversion) {
  const std::string unit[] = {"a", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\xC3\xA9", "\xE3\xC1\xC2"};
  for (std::size_t shift = 0; shift < 3; ++shift) {
    std::string input(32 * 1024 - 2 + shift, 'x');
    for (int i = 0; i < 30000; ++i) input += unit[i % 5];
    input += "\xF0\x9F\x98\x80tail";
    SCOPED_TRACE(shift);
    EXPECT_EQ(Utf8ToAnsi(input), reference::Utf8ToAnsi(input));
  }
  std::string zeroLate(100000, 'y');
  zeroLate += "\xC0\x80" "after";
  EXPECT_EQ(Utf8ToAnsi(zeroLate), std::string(100000, 'y'));
}

// U+1F600 written as two three-byte halves (the surrogates D83D and DE00)
// gives the same text wherever it falls, also across the conversion chunks
// of 32,768 units.
TEST_P(Utf8ToAnsiInCodePage, PairWrittenAsTwoHalvesDoesNotDependOnItsPlace) {
  const std::string halves = "\xED\xA0\xBD\xED\xB8\x80";
  const std::string alone = Utf8ToAnsi(halves);
  for (std::size_t before : {0u, 32766u, 32767u, 32768u, 65535u}) {
    SCOPED_TRACE(before);
    const std::string prefix(before, 'x');
    EXPECT_EQ(Hex(Utf8ToAnsi(prefix + halves + "z")), Hex(prefix + alone + "z"));
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, Utf8ToAnsiInCodePage, ::testing::Values("UTF-8", "CP932"));

}  // namespace
