/*
 * Tests that WithClosingPeriod adds a period only when a text's last character sorts after '.',
 * which is 0x2E.
 */
#include "common/ui_text.h"

#include <gtest/gtest.h>

namespace {

// The nearest neighbours show the limit: '-' (0x2D) gets none, '/' (0x2F) does. Characters beyond
// ASCII count as after it, and an empty text stays empty.
TEST(ClosingPeriod, AddedOnlyAfterCharactersThatSortAfterThePeriod) {
  const struct {
    UiText text;
    std::string shown;
  } cases[] = {
      {UiText::Own("UTF-8 Unknown code."), "UTF-8 Unknown code."},
      {UiText::Own("フォルダの削除に失敗しました。"), "フォルダの削除に失敗しました。."},
      {UiText::Own("7-zip32.dll エラー:"), "7-zip32.dll エラー:."},  // ':' is 0x3A
      {UiText::Own("I/O エラー (5)"), "I/O エラー (5)"},              // ')' is 0x29
      {UiText::Own("ends with space "), "ends with space "},
      {UiText::Own("ends-"), "ends-"},
      {UiText::Own("x/"), "x/."},
      {UiText::Own("a") + UiText::Narrow("\x82\xa0"), "a\x82\xa0."},
      {UiText(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithClosingPeriod(c.text).JoinedBytes(), c.shown);
}

}  // namespace
