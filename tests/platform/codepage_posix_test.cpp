#include "platform/posix/codepage_posix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "support/code_page.h"

namespace {

using platform::posix::CurrentCodePage;
using platform::posix::SelectCodePage;

std::string Narrow(std::u16string_view units) {
  return platform::WideToNarrow(units.data(), units.size());
}

class CodePageModule : public ::testing::Test {
 protected:
  void TearDown() override { SelectCodePage(""); }
};

TEST_F(CodePageModule, LeadBytesOfShiftJisOnly) {
  for (const char* name : {"CP932", "SHIFT_JIS", "sjis"}) {
    SCOPED_TRACE(name);
    SelectCodePage(name);
    EXPECT_EQ(CurrentCodePage(), name);
    for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(platform::IsLeadByte(b)) << b;
    for (int b : {0x00, 0x40, 0x7F, 0x80, 0xA0, 0xDF, 0xFD, 0xFF})
      EXPECT_FALSE(platform::IsLeadByte(b)) << b;
  }
  for (const char* name : {"UTF-8", "ISO-8859-1", "CP1252"}) {
    SCOPED_TRACE(name);
    SelectCodePage(name);
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(platform::IsLeadByte(b)) << b;
  }
}

TEST_F(CodePageModule, UnknownNameKeepsTheCodePage) {
  SelectCodePage("CP932");
  EXPECT_THROW(SelectCodePage("NO-SUCH-CODE-PAGE"), std::invalid_argument);
  EXPECT_EQ(CurrentCodePage(), "CP932");
  EXPECT_EQ(Narrow(u"\u3042"), "\x82\xA0");
}

// The plain C locale knows only ASCII; UTF-8 stands in for it.
TEST_F(CodePageModule, AsciiLocaleGivesUtf8) {
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  SelectCodePage("");
  EXPECT_EQ(CurrentCodePage(), "UTF-8");
  EXPECT_EQ(Narrow(u"\u3042"), "\xE3\x81\x82");
  if (saved)
    setenv("LC_ALL", savedValue.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(CodePageModule, WideToUtf8) {
  SelectCodePage("UTF-8");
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
    EXPECT_EQ(Hex(Narrow(c.units)), Hex(c.expected));
  }
}

TEST_F(CodePageModule, WideToCp932) {
  SelectCodePage("CP932");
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
    EXPECT_EQ(Hex(Narrow(c.units)), Hex(c.expected));
  }
  // Many characters without an equivalent in one buffer.
  std::u16string many;
  for (int i = 0; i < 50000; ++i) many += u"\U0001F600\u3042";
  std::string expected;
  for (int i = 0; i < 50000; ++i) expected += "?\x82\xA0";
  EXPECT_EQ(Narrow(many), expected);
}

// An encoding with four-byte forms outgrows the first output estimate.
TEST_F(CodePageModule, OutputLongerThanEstimated) {
  SelectCodePage("GB18030");
  const std::u16string units(1000, u'\u0080');
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "\x81\x30\x81\x30";
  EXPECT_EQ(Narrow(units), expected);
}

TEST_F(CodePageModule, CaseMappingTouchesAsciiLettersOfWholeCharactersOnly) {
  SelectCodePage("CP932");
  EXPECT_EQ(platform::UpperCase("ab\x83\x61z\x88"), "AB\x83\x61Z\x88");
  EXPECT_EQ(platform::LowerCase("AB\x83\x41Z"), "ab\x83\x41z");
  EXPECT_EQ(platform::UpperCase("\x82\xA0q"), "\x82\xA0Q");
  SelectCodePage("UTF-8");
  EXPECT_EQ(platform::UpperCase("\x83\x61\xC3\xA9z"), "\x83\x41\xC3\xA9Z");
  EXPECT_EQ(platform::LowerCase("\xC3\x89Z@["), "\xC3\x89z@[");
}

TEST_F(CodePageModule, OwnTextInTheCodePage) {
  SelectCodePage("CP932");
  EXPECT_EQ(Hex(platform::posix::OwnTextToCodePage("カウント.")), "83 4A 83 45 83 93 83 67 2E");
  EXPECT_EQ(platform::posix::OwnTextToCodePage("\xF0\x9F\x98\x80!"), "?!");
  SelectCodePage("UTF-8");
  EXPECT_EQ(platform::posix::OwnTextToCodePage("カウント"), "カウント");
}

}  // namespace
