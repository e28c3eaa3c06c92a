// Which locales show the Japanese keys, and the English that a host asks
// for whatever its environment says (the Python package's tests run that
// under Japanese and Latin-1 locales).
#include "messages/user_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/message_lines.h"

namespace {

using messages::IsJapaneseLocale;
using messages::Language;

TEST(IsJapaneseLocale, FirstSetVariableDecides) {
  const struct {
    const char *all, *messages, *lang;
    bool japanese;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C", false},
      {"POSIX", nullptr, "ja_JP.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {"", "ja_JP.eucJP", "C", true},
      {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", false},
      {"de_DE.UTF-8@euro", nullptr, "ja_JP.UTF-8", false},
      {nullptr, nullptr, "ja", true},
      {nullptr, nullptr, "jam", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(IsJapaneseLocale(c.all, c.messages, c.lang), c.japanese);
  }
}

TEST(Language, EnglishTranslatesTheOwnPiecesAlone) {
  const platform::CodePage utf8 = platform::CodePage::Utf8();
  const struct {
    UiText text;
    std::string english;
  } cases[] = {
      {UiText::Own("空のファイルです"), "empty file"},
      {UiText::Own("空のファイルです") + UiText::Narrow(": 空.pptx"), "empty file: 空.pptx"},
      {UiText::Own("訳のない文"), "訳のない文"},  // no translation: the key itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(messages::MessageLine(c.text, utf8, Language::English()), c.english);
    EXPECT_EQ(
        messages::ReportLines(c.text, UiText::Own("空のファイルです"), utf8, Language::English()),
        std::vector<std::string>{"empty file: " + c.english});
  }
}

}  // namespace
