// Which locales show the Japanese keys, and the reading of the built-in
// English catalogue.
#include "command/user_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using command::EnglishCatalogBytes;
using command::IsJapaneseLocale;
using command::MessageCatalog;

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

TEST(MessageCatalog, ReadsTheBuiltInCatalogueWholeAndRefusesCutOnes) {
  const std::string bytes(EnglishCatalogBytes());
  const std::optional<MessageCatalog> catalog = MessageCatalog::Parse(bytes);
  ASSERT_TRUE(catalog);
  const std::string* rejected =
      catalog->Find("pptxファイル(PowerPoint 2007形式)以外には対応できません。");
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(*rejected, "not a .pptx deck, skipped");
  EXPECT_EQ(catalog->Find(""), nullptr);  // the header is no message
  EXPECT_EQ(catalog->Find("pptxファイル"), nullptr);

  // Cut anywhere before its last string ends (a NUL follows it), the tables
  // point past the end: no catalogue, and no read outside the bytes.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{3}, std::size_t{27}, bytes.size() / 2, bytes.size() - 2})
    EXPECT_FALSE(MessageCatalog::Parse(std::string_view(bytes).substr(0, size))) << size;
  EXPECT_FALSE(MessageCatalog::Parse(std::string(64, '\xff')));
}

}  // namespace
