// Which catalogue a locale asks for, and the reading of msgfmt's catalogues.
#include "platform/posix/user_language_posix.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

using platform::posix::CatalogLanguages;
using platform::posix::MessageCatalog;

TEST(CatalogLanguages, FirstSetVariableWinsAndOnlyJapaneseGoesWithoutEnglish) {
  using List = std::vector<std::string>;
  const struct {
    const char *all, *messages, *lang;
    List languages;
  } cases[] = {
      {nullptr, nullptr, nullptr, {"en"}},
      {nullptr, nullptr, "C", {"en"}},
      {"POSIX", nullptr, "ja_JP.UTF-8", {"en"}},
      {nullptr, nullptr, "C.UTF-8", {"en"}},
      {nullptr, nullptr, "ja_JP.UTF-8", {"ja_JP", "ja"}},
      {"", "ja_JP.eucJP", "C", {"ja_JP", "ja"}},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", {"en_GB", "en"}},
      {"de_DE.UTF-8@euro", nullptr, "ja_JP.UTF-8", {"de_DE", "de", "en"}},
      {nullptr, nullptr, "ja", {"ja"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(CatalogLanguages(c.all, c.messages, c.lang), c.languages);
  }
}

TEST(MessageCatalog, ReadsTheBuiltCatalogueWholeAndRefusesCutOnes) {
  const std::string bytes = ReadWholeFile(std::string(BUILT_CATALOG));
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
