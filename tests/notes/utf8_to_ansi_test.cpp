#include "notes/utf8_to_ansi.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/code_page.h"
#include "support/expect_status.h"
#include "support/reference_algorithms.h"

namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  std::string input;
  std::string expected;
};

void ExpectConversions(platform::NarrowConverter& converter, const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(ValueOf(Utf8ToAnsi(c.input, converter))), Hex(c.expected));
  }
}

TEST_F(Utf8Test, DecodesAsComputedFromLeadBytes) {
  ExpectConversions(
      converter(),
      {
          {"empty", "", ""},
          {"ascii", "abc", "abc"},
          {"three bytes", "\xE3\x81\x82", "\xE3\x81\x82"},
          {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
          {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
          // Continuation bytes give their low six bits whatever their top bits.
          {"unchecked continuation", "\xC3\x41", "\xC3\x81"},
          {"unchecked continuations", "\xE3\xC1\xC2", "\xE3\x81\x82"},
          // A zero byte in a continuation place adds no bits: units 0041 3001 0042.
          {"zero continuation", "\x41\xE3\x00\x41\x42"s, "A\xE3\x80\x81\x42"},
          // Missing continuation bytes at the end read as zero.
          {"lone three-byte lead at end", "A\xE3", "A\xE3\x80\x80"},
          {"lone two-byte lead at end", "A\xC3", "A\xC3\x80"},
          {"cut four-byte sequence", "\xF0\x9F", "\xF0\x9F\x80\x80"},
          {"zero lead byte ends the text", "AB\0CD"s, "AB"},
          {"zero byte inside a long ASCII run", "ABCDEFGHIJK\0LMNOPQRSTUVWXYZ"s, "ABCDEFGHIJK"},
          {"long ASCII runs around a character", "ABCDEFGHIJ\xE3\x81\x82KLMNOPQRSTUVWX",
           "ABCDEFGHIJ\xE3\x81\x82KLMNOPQRSTUVWX"},
          {"overlong zero ends the text", "A\xC0\x80\x42", "A"},
          {"three-byte overlong zero", "\xE0\x80\x80xyz", ""},
          {"overlong form decoded as computed", "\xC1\x81", "A"},
          {"lone surrogate from three bytes", "\xED\xA0\x80", "\xEF\xBF\xBD"},
      });
}

// A four-byte sequence that a surrogate pair cannot carry gives U+FFFD.
TEST_F(Utf8Test, FourByteSequenceOutsideTheSupplementaryPlanes) {
  ExpectConversions(converter(), {
                                     {"overlong", "\xF0\x8F\xBF\xBF", "\xEF\xBF\xBD"},
                                     {"lone lead at end", "x\xF0", "x\xEF\xBF\xBD"},
                                     {"overlong zero", "\xF0\x80\x80\x80\x41", "\xEF\xBF\xBD\x41"},
                                     {"just above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
                                     {"highest lead", "\xF7\xBF\xBF\xBF", "\xEF\xBF\xBD"},
                                 });
}

TEST_F(Cp932Test, ConvertsToTheSystemCodePage) {
  ExpectConversions(converter(),
                    {
                        {"hiragana a", "\xE3\x81\x82", "\x82\xA0"},
                        {"lone lead at end is the ideographic space", "\xE3", "\x81\x40"},
                        {"zero continuation", "\x41\xE3\x00\x41\x42"s, "A\x81\x41\x42"},
                        {"no equivalent", "\xF0\x9F\x98\x80", "?"},
                        {"no equivalent between text", "a\xF0\x9F\x98\x80\x62", "a?b"},
                        {"lone surrogate", "\xED\xA0\x80", "?"},
                        {"replacement character", "\xF4\x90\x80\x80", "?"},
                        {"mixed", "x\xE6\x97\xA5\xE6\x9C\xAC y", "x\x93\xFA\x96\x7B y"},
                    });
}

TEST_F(Utf8Test, RaisesOnByteThatCannotStartSequence) {
  const std::string bad[] = {
      "\x80",
      "A\xBF",
      "\xF8",
      "\xFF",
      "\xE3\x81\x82\x82",
      // Decoding goes on after an overlong zero: the text ends there, but a
      // bad lead byte further on still counts.
      "\xC0\x80\x80",
  };
  for (const std::string& input : bad) {
    SCOPED_TRACE(Hex(input));
    ExpectFailure(Utf8ToAnsi(input, converter()).status, Fault::kOther, "UTF-8 Unknown code.");
  }
  // After a zero byte in a lead place nothing more is looked at.
  EXPECT_EQ(ValueOf(Utf8ToAnsi("A\0\x80"s, converter())), "A");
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
    EXPECT_EQ(ValueOf(Utf8ToAnsi(input, converter())),
              ValueOf(reference::Utf8ToAnsi(input, codePage())));
  }
  std::string zeroLate(100000, 'y');
  zeroLate += "\xC0\x80\x61\x66ter";
  EXPECT_EQ(ValueOf(Utf8ToAnsi(zeroLate, converter())), std::string(100000, 'y'));
}

// U+1F600 written as two three-byte halves (the surrogates D83D and DE00)
// gives the same text wherever it falls, also across the conversion chunks
// of 32,768 units.
TEST_P(Utf8ToAnsiInCodePage, PairWrittenAsTwoHalvesDoesNotDependOnItsPlace) {
  const std::string halves = "\xED\xA0\xBD\xED\xB8\x80";
  const std::string alone = ValueOf(Utf8ToAnsi(halves, converter()));
  for (std::size_t before : {0u, 32766u, 32767u, 32768u, 65535u}) {
    SCOPED_TRACE(before);
    const std::string prefix(before, 'x');
    EXPECT_EQ(Hex(ValueOf(Utf8ToAnsi(prefix + halves + "z", converter()))),
              Hex(prefix + alone + "z"));
  }
}

// The direct UTF-8 path against the round trip through UTF-16, on texts
// strung from well-formed sequences and every way of breaking one: overlong
// forms, surrogate halves alone and in pairs, code points past U+10FFFF,
// continuation bytes out of place, zero bytes and zero units, sequences cut
// by the end. Each text is also converted from inside a larger buffer, as a
// notes part is after its first line.
TEST_P(Utf8ToAnsiInCodePage, InPlaceConversionMatchesTheRoundTripThroughUtf16) {
  static const std::string pieces[] = {
      "a",
      "<a:t>",
      "\xC3\xA9",
      "\xE3\x81\x82",
      "\xF0\x9F\x98\x80",
      "\xEF\xBF\xBD",
      "\xC0\xAF",
      "\xC1\x81",
      "\xE0\x80\xAF",
      "\xE0\x9F\xBF",
      "\xF0\x8F\xBF\xBF",
      "\xED\xA0\xBD",
      "\xED\xB8\x80",
      "\xED\x9F\xBF",
      "\xF4\x90\x80\x80",
      "\xF7\xBF\xBF\xBF",
      "\xC3\x41",
      "\xE3\x41\xC3",
      "\xF0\x9F\x41",
      "\xC0\x80",
      "\xE0\x80\x80",
      std::string(1, '\0'),
      "\x80",
      "\xBF",
      "\xF8",
      "\xFF",
      "\xC3",
      "\xE3\x81",
      "\xF0\x9F\x98",
      std::string(9, 'x'),
  };
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int i = 0; i < 30000; ++i) {
    std::string text;
    // Mostly good pieces, so that long valid runs meet the rewritten ones.
    const std::size_t count = random() % 12;
    for (std::size_t k = 0; k < count; ++k)
      text += pieces[random() % 4 == 0 ? pick(random) : random() % 6];
    const auto expected = Outcome([&] { return Utf8ToAnsiThroughWide(text, converter()); });
    ASSERT_EQ(Outcome([&] { return Utf8ToAnsi(text, converter()); }), expected) << Hex(text);
    const std::string framed = "<?xml?>\r\n" + text + "\x1A" + "after";
    ASSERT_EQ(Outcome([&] { return Utf8ToAnsiInPlace(framed, 9, 9 + text.size(), converter()); }),
              expected)
        << Hex(text);
  }
}

// The converter counts what the code page had no place for, over all the
// text it converted, a long one in chunks too; UTF-8 has a place for
// everything.
TEST_P(Utf8ToAnsiInCodePage, CountsTheReplacedCharacters) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string lone = "\xED\xA0\x80";
  ValueOf(Utf8ToAnsi("a" + emoji + lone + "\xE3\x81\x82", converter()));
  ValueOf(
      Utf8ToAnsi(std::string(70000, 'x') + emoji + std::string(70000, 'y') + emoji, converter()));
  EXPECT_EQ(converter().replaced(), codePage().convertsAsUtf8() ? 0u : 4u);
}

INSTANTIATE_TEST_SUITE_P(CodePages, Utf8ToAnsiInCodePage, ::testing::Values("UTF-8", "CP932"));

}  // namespace
