// The reading of the built-in English catalogue, whole and cut short.
#include "messages/message_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/english_catalog.h"

namespace {

using messages::EnglishCatalogBytes;
using messages::MessageCatalog;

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
