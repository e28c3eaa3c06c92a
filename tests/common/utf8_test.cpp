/*
 * Tests the UTF-8 routines from single sequences up to whole texts. Decode is held to a table of
 * valid and broken sequences, and then serves as the measure for the others: what Append writes
 * must decode to the same code point, and FirstInvalid must stop where decoding step by step
 * stops. The run-skipping functions are tried at many offsets and ends, as a bad byte may lie
 * anywhere in a block. The lookups by lead byte check nothing of what follows the lead.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* what;
  // A std::string rather than a C string, so that the zero byte of the second row is kept.
  std::string bytes;
  bool valid;
  char32_t codePoint;  // when valid
  std::size_t length;  // of the sequence, or of the start replaced as one
};

// The length of a broken sequence covers the bytes that could still have begun a valid one, and is
// at least 1. "E3 81" cut short gives 2, but "ED A0" gives 1, since A0 cannot follow ED. In "C3 C3
// A9" only the first byte is taken, which leaves the valid pair after it whole.
TEST(Utf8Decode, OneSequenceAtTheStart) {
  const DecodeCase cases[] = {
      {"ASCII", "A", true, U'A', 1},
      {"zero byte", "\0"s, true, 0, 1},
      {"two bytes", "\xC3\xA9", true, 0xE9, 2},
      {"smallest of two", "\xC2\x80", true, 0x80, 2},
      {"three bytes", "\xE3\x81\x82", true, 0x3042, 3},
      {"last before the surrogates", "\xED\x9F\xBF", true, 0xD7FF, 3},
      {"first after the surrogates", "\xEE\x80\x80", true, 0xE000, 3},
      {"four bytes", "\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"continuation alone", "\x80", false, 0, 1},
      {"overlong pair C0", "\xC0\x80", false, 0, 1},
      {"overlong pair C1", "\xC1\xBF", false, 0, 1},
      {"overlong triple", "\xE0\x9F\xBF", false, 0, 1},
      {"overlong quadruple", "\xF0\x8F\xBF\xBF", false, 0, 1},
      {"high surrogate", "\xED\xA0\x80", false, 0, 1},
      {"low surrogate", "\xED\xBF\xBF", false, 0, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0, 1},
      {"lead F5", "\xF5\x80\x80\x80", false, 0, 1},
      {"lead FF", "\xFF", false, 0, 1},
      {"pair cut at the end", "\xC3", false, 0, 1},
      {"triple cut after two", "\xE3\x81", false, 0, 2},
      {"quadruple cut after three", "\xF0\x9F\x98", false, 0, 3},
      {"triple broken by ASCII",
       "\xE3\x81"
       "A",
       false, 0, 2},
      {"quadruple broken after one",
       "\xF0"
       "A",
       false, 0, 1},
      {"pair broken by a lead", "\xC3\xC3\xA9", false, 0, 1},
  };
  for (const DecodeCase& c : cases) {
    const utf8::Sequence s = utf8::Decode(c.bytes, 0);
    EXPECT_EQ(s.valid, c.valid) << c.what;
    EXPECT_EQ(s.length, c.length) << c.what;
    if (c.valid) {
      EXPECT_EQ(s.codePoint, c.codePoint) << c.what;
    }
  }
}

// Each length's bounds, and one known form of each length: what the
// decoder reads back whole, appended after what is there.
TEST(Utf8Encode, WritesTheShortestFormTheDecoderReads) {
  for (const unsigned c :
       {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string text = "x";
    utf8::Append(c, text);
    // Reading starts after the "x". For 0x800 the sequence is three bytes, so the text must be
    // four long; a longer form or a stray byte would break the sum.
    const utf8::Sequence read = utf8::Decode(text, 1);
    EXPECT_TRUE(read.valid && read.codePoint == c && 1 + read.length == text.size()) << c;
  }
  std::string known;
  for (const char32_t c : {U'A', U'\u00E9', U'\u3042', U'\U0001F600'}) utf8::Append(c, known);
  EXPECT_EQ(known, "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
}

TEST(Utf8Decode, StopsAtTheEndGivenNotAtTheText) {
  const std::string text = "\xE3\x81\x82";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // The third byte is there in memory, but the end given cuts the character after two.
  EXPECT_FALSE(utf8::Decode(p, p + 2).valid);
  EXPECT_TRUE(utf8::Decode(p, p + 3).valid);
}

TEST(Utf8FirstInvalid, FindsTheFirstBadByteWhereverTheAsciiRunEnds) {
  // Every offset across three sixteen-byte blocks, so that a bad byte at the
  // start, in the middle and at the end of a block or word is found.
  for (std::size_t at = 0; at < 40; ++at) {
    for (const std::string& bad : {"\x80"s, "\xC3"s, "\xED\xA0\x80"s, "\xFF"s}) {
      // All before the bad bytes is ASCII, so the first invalid offset is exactly `at`. The b's
      // after it complete no sequence: a lone C3 stays broken.
      std::string text(at, 'a');
      text += bad;
      text += std::string(11, 'b');
      EXPECT_EQ(utf8::FirstInvalid(text), at) << at;
      EXPECT_FALSE(utf8::IsValid(text));
    }
    std::string good(at, 'a');
    // Zero bytes are valid ASCII. The run of them moves the four-byte character to offset 2 * at +
    // 3, which is 13 for at = 5.
    good += "\xE3\x81\x82" + std::string(at, '\0') + "\xF0\x9F\x98\x80";
    EXPECT_TRUE(utf8::IsValid(good)) << at;
  }
  EXPECT_TRUE(utf8::IsValid(""));
}

TEST(Utf8FirstInvalid, FindsTheFirstBadByteInARunOfOtherCharacters) {
  // What decoding one sequence after another finds.
  const auto reference = [](std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const utf8::Sequence sequence = utf8::Decode(text, at);
      if (!sequence.valid) return at;
      at += sequence.length;
    }
    return std::string_view::npos;
  };
  // Mostly the edges of what a lead byte allows, such as E0 A0 80, the lowest after E0, and ED 9F
  // BF, the last before the surrogates.
  const std::string good[] = {"\xE3\x81\x82", "\xE1\x80\x80", "\xEC\xBF\xBF",
                              "\xEE\x80\x80", "\xEF\xBF\xBF", "\xE0\xA0\x80",
                              "\xED\x9F\xBF", "\xC3\xA9",     "\xF0\x9F\x98\x80"};
  // Cut sequences, a wrong second or third byte, overlong forms, a surrogate and a lead beyond the
  // range.
  const std::string bad[] = {"\xE3\x81",     "\xE3\x41\x82", "\xE3\x81\x41", "\xE0\x80\x80",
                             "\xED\xA0\x80", "\xEF\xBF",     "\xC0\xAF",     "\xF5\x80\x80\x80"};
  for (const std::string& b : bad) {
    for (std::size_t before = 0; before < 6; ++before) {
      std::string text = "x";
      // The first six good characters have three bytes each, so the bad one starts at 1 + 3 *
      // before, from 1 to 16.
      for (std::size_t k = 0; k < before; ++k) text += good[k % std::size(good)];
      text += b;
      // The bad bytes end the text, or stand before a good character or ASCII; none of these tails
      // completes them.
      for (const std::string& tail : {""s, "\xE3\x81\x82"s, "z"s}) {
        const std::string whole = text + tail;
        EXPECT_EQ(utf8::FirstInvalid(whole), reference(whole)) << before;
        // Keeps the comparison from passing when both sides miss the fault.
        EXPECT_NE(utf8::FirstInvalid(whole), std::string_view::npos);
      }
    }
  }
  std::string all;
  for (const std::string& g : good) all += g;
  EXPECT_TRUE(utf8::IsValid(all + "a" + all));
}

TEST(Utf8SkipAscii, EndsAtTheFirstByteOutsideTheRun) {
  for (std::size_t at = 0; at < 40; ++at) {
    // With size equal to `at`, the byte outside the run lies just past the end and must not
    // matter; the text is one longer so that it exists.
    for (std::size_t size = at; size < at + 3; ++size) {
      std::string text(size + 1, 'x');
      text[at] = '\xC3';
      const auto* p = reinterpret_cast<const unsigned char*>(text.data());
      const auto* end = p + size;  // the run may end at the end instead
      const std::size_t stop = std::min(at, size);
      EXPECT_EQ(utf8::SkipAscii(p, end) - p, static_cast<std::ptrdiff_t>(stop))
          << at << " " << size;
      EXPECT_EQ(utf8::SkipNonZeroAscii(p, end) - p, static_cast<std::ptrdiff_t>(stop));
      // A zero byte is ASCII, so SkipAscii now runs on to the end while SkipNonZeroAscii still
      // stops at it.
      text[at] = '\0';
      EXPECT_EQ(utf8::SkipAscii(p, end) - p, static_cast<std::ptrdiff_t>(size));
      EXPECT_EQ(utf8::SkipNonZeroAscii(p, end) - p, static_cast<std::ptrdiff_t>(stop));
    }
  }
}

// A length of 0 marks a byte that cannot lead, such as 0x80 or 0xF8. C0 still gives 2 and F7 gives
// 4, though Decode refuses C0.
TEST(Utf8ByLead, LengthAndBitsWhateverTheContinuationBytesHold) {
  EXPECT_EQ(utf8::LengthByLead('A'), 1u);
  EXPECT_EQ(utf8::LengthByLead(0x80), 0u);
  EXPECT_EQ(utf8::LengthByLead(0xC0), 2u);
  EXPECT_EQ(utf8::LengthByLead(0xEF), 3u);
  EXPECT_EQ(utf8::LengthByLead(0xF7), 4u);
  EXPECT_EQ(utf8::LengthByLead(0xF8), 0u);
  const unsigned char overlong[] = {0x80};
  EXPECT_EQ(utf8::ValueByLead(0xC0, 2, overlong), 0u);
  const unsigned char ascii[] = {'A', 'B'};  // top bits of no continuation byte
  // Only the low six bits of each following byte count: 'A' (0x41) gives 1 and 'B' (0x42) gives 2.
  // With 3 from the lead this makes 0x3042, the same as for E3 81 82.
  EXPECT_EQ(utf8::ValueByLead(0xE3, 3, ascii), (3u << 12) | (1u << 6) | 2u);
}

}  // namespace
