// Which locales show the Japanese keys.
#include "messages/user_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using messages::IsJapaneseLocale;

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

}  // namespace
