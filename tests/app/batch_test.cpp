/*
 * Runs RunBatch over lists of deck names and checks its return value, the boxes shown and the
 * decks handed to the callback; a separate table checks how ApplicationTitleOf shortens a
 * program's path. RecordingUi keeps the boxes in order, and the callback stands in for the real
 * work on a deck. A rejected name costs one box and the batch goes on, while an AppError from the
 * callback ends it.
 */
#include <gtest/gtest.h>

#include "app/main.h"
#include "common/app_error.h"
#include "platform/application_title.h"
#include "support/recording_ui.h"
#include "support/user_paths.h"

namespace {

const std::string kUsage = "pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。";
const std::string kRejected = "pptxファイル(PowerPoint 2007形式)以外には対応できません。";

TEST(Batch, NoArgumentsShowsOnlyTheUsage) {
  RecordingUi ui;
  std::vector<std::string> decks;
  EXPECT_TRUE(RunBatch(
      {}, [&](const UserPath& d) { decks.push_back(d.bytes()); }, ui));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "message");
  EXPECT_EQ(ui.shown[0].text, kUsage);
  EXPECT_TRUE(decks.empty());
}

TEST(Batch, DecksRunInOrderAndOthersAreRejectedOneByOne) {
  RecordingUi ui;
  const bool ended = RunBatch(
      UserPaths({"a.pptx", "b.ppt", "c.pptx", "D.PPTX", "old.pptx.bak"}),
      [&](const UserPath& d) {
        // Decks go into the same list as the boxes, so that one comparison proves how the two
        // interleave.
        ui.shown.push_back({"deck", d.bytes(), ""});
      },
      ui);
  std::vector<std::string> events;
  for (const auto& shown : ui.shown) events.push_back(shown.kind + " " + shown.text);
  EXPECT_TRUE(ended);
  // "D.PPTX" is rejected and "old.pptx.bak" is run: case counts, and the name need not end in
  // ".pptx".
  EXPECT_EQ(events, (std::vector<std::string>{"deck a.pptx", "message " + kRejected, "deck c.pptx",
                                              "message " + kRejected, "deck old.pptx.bak"}));
}

TEST(Batch, AnErrorStopsTheBatchAndIsShownWithItsPeriod) {
  RecordingUi ui;
  std::vector<std::string> decks;
  const bool ended = RunBatch(
      UserPaths({"a.pptx", "b.pptx", "c.pptx"}),
      [&](const UserPath& d) {
        decks.push_back(d.bytes());
        if (d.bytes() == "b.pptx") throw AppError(UiText::Own("カウント文字列不正エラー"));
      },
      ui);
  EXPECT_FALSE(ended);
  EXPECT_EQ(decks, (std::vector<std::string>{"a.pptx", "b.pptx"}));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "error");
  EXPECT_EQ(ui.shown[0].text, "カウント文字列不正エラー.");
}

TEST(ApplicationTitle, FileNameCutAtFirstDotAndLoweredAfterItsFirstByte) {
  // "ORVIN.tar.gz" is cut to "ORVIN" and then lowered to "Orvin". The dot in the folder "x.y" does
  // not cut, and ".hidden" leaves nothing.
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/opt/o/orvindalmquessa", "orvindalmquessa"},
      {"/opt/o/Orvindalmquessa.exe", "Orvindalmquessa"},
      {"/opt/o/ORVIN.tar.gz", "Orvin"},
      {"/opt/x.y/My.Tool", "My"},
      {"relative", "relative"},
      {"/a/.hidden", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationTitleOf(c.path, platform::SystemCodePage()), c.title) << c.path;
}

}  // namespace
