/*
 * Tests the POSIX side of code page handling: finding a page by name or from the locale, narrowing
 * UTF-16 to it, mapping case, and converting the program's own UTF-8 text. Expected results are
 * spelled out as bytes, mostly for UTF-8 and CP932, whose two-byte characters make byte-wise
 * handling go wrong. The locale test changes state shared by the whole process, the environment
 * and the locale, and puts both back at its end.
 */
#include "platform/posix/codepage_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/code_page.h"

namespace {

using platform::posix::CodePageNamed;

// The length is passed explicitly, so units need not end in a zero.
std::string Narrow(const char* page, std::u16string_view units) {
  return platform::WideToNarrow(CodePageNamed(page), units.data(), units.size());
}

TEST(CodePageNamed, LeadBytesOfShiftJisOnly) {
  for (const char* name : {"CP932", "SHIFT_JIS", "sjis"}) {
    SCOPED_TRACE(name);
    const platform::CodePage page = CodePageNamed(name);
    // The name is kept as the caller spelled it, even for an alias such as sjis.
    EXPECT_EQ(page.name(), name);
    EXPECT_TRUE(page.hasLeadBytes());
    // These are the ends of the two lead byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC; the next loop
    // takes their outer neighbours, with 0xA0 and 0xDF bounding the gap between them.
    for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(page.IsLeadByte(b)) << b;
    for (int b : {0x00, 0x40, 0x7F, 0x80, 0xA0, 0xDF, 0xFD, 0xFF})
      EXPECT_FALSE(page.IsLeadByte(b)) << b;
  }
  for (const char* name : {"UTF-8", "ISO-8859-1", "CP1252"}) {
    SCOPED_TRACE(name);
    const platform::CodePage page = CodePageNamed(name);
    EXPECT_FALSE(page.hasLeadBytes());
    // UTF-8 has multi-byte sequences too, yet reports no lead bytes; the flag concerns pages whose
    // second byte may look like an ASCII letter.
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(page.IsLeadByte(b)) << b;
  }
}

TEST(CodePageNamed, UnknownNameIsRefused) {
  EXPECT_THROW(CodePageNamed("NO-SUCH-CODE-PAGE"), std::invalid_argument);
}

// The system's code page is read from the locale the process has set, which
// it never sets itself; the plain C locale knows only ASCII, and UTF-8
// stands in for it.
TEST(SystemCodePage, ReadsTheLocaleSetNeverSetsIt) {
  // A null argument only queries the locale. The answer is copied because later setlocale calls
  // may overwrite the returned string.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_EQ(before, "C");  // a test program sets no locale
  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
  // afterwards only tested for null, to tell an unset variable from an empty one.
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  const platform::CodePage page = platform::SystemCodePage();
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  EXPECT_TRUE(page.convertsAsUtf8());
  EXPECT_EQ(platform::WideToNarrow(page, u"\u3042", 1), "\xE3\x81\x82");
  if (saved)
    setenv("LC_ALL", savedValue.c_str(), 1);
  else
    unsetenv("LC_ALL");
  // A locale the process has set is the one read.
  if (std::setlocale(LC_CTYPE, "ja_JP.eucJP") != nullptr) {
    // Checked only where this locale is installed, since setlocale returns null otherwise.
    EXPECT_EQ(platform::SystemCodePage().name(), "EUC-JP");
    // Back to the plain locale, which the assertion at the top of this test requires.
    std::setlocale(LC_CTYPE, "C");
  }
}

// Converters to different code pages on several threads at once: each
// keeps its own conversion and its own count.
TEST(NarrowConverter, EachCountsItsOwnReplacements) {
  // Sized before any thread starts, so each thread writes only its own element and no reallocation
  // can move it.
  std::vector<std::size_t> counts(4);
  std::vector<std::string> texts(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    // The index is captured by value, because the loop changes it while the threads run.
    threads.emplace_back([t, &counts, &texts] {
      platform::NarrowConverter converter(CodePageNamed(t % 2 ? "CP932" : "ISO-8859-1"));
      const std::u16string units = u"\u3042\u00E9\U0001F600";
      // Thread t converts t + 1 times with one converter, so the count must add up over calls:
      // thread 2 replaces two characters in each of three rounds, giving 6.
      for (std::size_t i = 0; i <= t; ++i)
        texts[t] += converter.Convert(units.data(), units.size());
      counts[t] = converter.replaced();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // ISO-8859-1 has e-acute as the byte E9 but neither the hiragana nor the emoji. The emoji is two
  // units, yet gives one "?" and counts once.
  EXPECT_EQ(texts[0], "?\xE9?");
  EXPECT_EQ(counts[0], 2u);
  EXPECT_EQ(texts[1], "\x82\xA0??\x82\xA0??");  // nor has e-acute in CP932
  EXPECT_EQ(counts[1], 4u);
  EXPECT_EQ(counts[2], 6u);
  EXPECT_EQ(counts[3], 8u);
}

TEST(WideToNarrow, WideToUtf8) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string expected;
  } cases[] = {
      {"ascii", u"abc", "abc"},
      {"two bytes", u"\u00E9", "\xC3\xA9"},
      {"three bytes", u"\u3042\uFFFF", "\xE3\x81\x82\xEF\xBF\xBF"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high", std::u16string{0xD83D, u'x'}, "\xEF\xBF\xBDx"},
      {"lone high at end", std::u16string{u'x', 0xD83D}, "x\xEF\xBF\xBD"},
      {"lone low", std::u16string{0xDE00, u'x'}, "\xEF\xBF\xBDx"},
      {"reversed pair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as hex so that a failure shows the bytes rather than unprintable text.
    EXPECT_EQ(Hex(Narrow("UTF-8", c.units)), Hex(c.expected));
  }
}

TEST(WideToNarrow, WideToCp932) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string expected;
  } cases[] = {
      {"hiragana", u"\u3042\u3000", "\x82\xA0\x81\x40"},
      {"half-width katakana", u"\uFF71", "\xB1"},
      {"no equivalent", u"a\U0001F600b", "a?b"},
      {"no equivalent, BMP", u"a\u0E01b", "a?b"},
      {"lone high", std::u16string{0xD83D, u'x'}, "?x"},
      {"lone high at end", std::u16string{u'x', 0xD83D}, "x?"},
      {"lone low", std::u16string{u'x', 0xDE00, u'y'}, "x?y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(Narrow("CP932", c.units)), Hex(c.expected));
  }
  // Many characters without an equivalent in one buffer.
  std::u16string many;
  // Each round adds three units and must give three bytes, one "?" and a two-byte hiragana, so
  // 150,000 units mix replaced and converted characters.
  for (int i = 0; i < 50000; ++i) many += u"\U0001F600\u3042";
  std::string expected;
  for (int i = 0; i < 50000; ++i) expected += "?\x82\xA0";
  EXPECT_EQ(Narrow("CP932", many), expected);
}

// An encoding with four-byte forms outgrows the first output estimate.
TEST(WideToNarrow, OutputLongerThanEstimated) {
  // U+0080 takes four bytes in GB18030, so 1,000 units become 4,000 bytes.
  const std::u16string units(1000, u'\u0080');
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "\x81\x30\x81\x30";
  EXPECT_EQ(Narrow("GB18030", units), expected);
}

TEST(CaseMapping, TouchesAsciiLettersOfWholeCharactersOnly) {
  const platform::CodePage cp932 = CodePageNamed("CP932");
  // The 0x61 after the lead byte 0x83 is the second half of a character and must stay, though
  // alone it would be "a". The final 0x88 is a lead byte with nothing after it, and is kept.
  EXPECT_EQ(platform::UpperCase(cp932, "ab\x83\x61z\x88"), "AB\x83\x61Z\x88");
  EXPECT_EQ(platform::LowerCase(cp932, "AB\x83\x41Z"), "ab\x83\x41z");
  EXPECT_EQ(platform::UpperCase(cp932, "\x82\xA0q"), "\x82\xA0Q");
  const platform::CodePage utf8 = platform::CodePage::Utf8();
  // With no lead bytes the same 0x61 is a letter of its own and becomes 0x41.
  EXPECT_EQ(platform::UpperCase(utf8, "\x83\x61\xC3\xA9z"), "\x83\x41\xC3\xA9Z");
  // "@" and "[" are the direct neighbours of A and Z in ASCII, so a range one too wide would show
  // here.
  EXPECT_EQ(platform::LowerCase(utf8, "\xC3\x89Z@["), "\xC3\x89z@[");
}

TEST(OwnText, InTheCodePageGiven) {
  using platform::OwnTextToCodePage;
  const platform::CodePage cp932 = CodePageNamed("CP932");
  EXPECT_EQ(Hex(OwnTextToCodePage("カウント.", cp932)), "83 4A 83 45 83 93 83 67 2E");
  // Four bytes of one well-formed character without an equivalent give a single "?".
  EXPECT_EQ(OwnTextToCodePage("\xF0\x9F\x98\x80!", cp932), "?!");
  // What is no UTF-8: an ill-formed sequence whose continuation bytes are
  // there gives one "?", a byte that starts none one each.
  EXPECT_EQ(OwnTextToCodePage("\xE0\x80\x80|\xED\xA0\x80|\xC0\x80|\xE3\x81", cp932), "?|?|??|??");
  EXPECT_EQ(OwnTextToCodePage("カウント", platform::CodePage::Utf8()), "カウント");
}

}  // namespace
