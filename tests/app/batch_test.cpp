#include <gtest/gtest.h>

#include "app/main.h"
#include "common/app_error.h"
#include "app/application_title.h"
#include "notes/scratch_folder.h"
#include "platform/platform.h"
#include "support/recording_ui.h"

namespace {

const std::string kUsage = "pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。";
const std::string kRejected = "pptxファイル(PowerPoint 2007形式)以外には対応できません。";

TEST(Batch, NoArgumentsShowsOnlyTheUsage) {
  RecordingUi ui;
  std::vector<std::string> decks;
  EXPECT_TRUE(RunBatch({}, [&](const UserPath& d) { decks.push_back(d.bytes()); }, ui));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "message");
  EXPECT_EQ(ui.shown[0].text, kUsage);
  EXPECT_TRUE(decks.empty());
}

TEST(Batch, DecksRunInOrderAndOthersAreRejectedOneByOne) {
  RecordingUi ui;
  const bool ended = RunBatch({"a.pptx", "b.ppt", "c.pptx", "D.PPTX", "old.pptx.bak"},
                              [&](const UserPath& d) { ui.shown.push_back({"deck", d.bytes(), ""}); },
                              ui);
  std::vector<std::string> events;
  for (const auto& shown : ui.shown) events.push_back(shown.kind + " " + shown.text);
  EXPECT_TRUE(ended);
  EXPECT_EQ(events, (std::vector<std::string>{"deck a.pptx", "message " + kRejected,
                                              "deck c.pptx", "message " + kRejected,
                                              "deck old.pptx.bak"}));
}

TEST(Batch, AnErrorStopsTheBatchAndIsShownWithItsPeriod) {
  RecordingUi ui;
  std::vector<std::string> decks;
  const bool ended = RunBatch({"a.pptx", "b.pptx", "c.pptx"}, [&](const UserPath& d) {
    decks.push_back(d.bytes());
    if (d.bytes() == "b.pptx") throw AppError(UiText::Own("カウント文字列不正エラー"));
  }, ui);
  EXPECT_FALSE(ended);
  EXPECT_EQ(decks, (std::vector<std::string>{"a.pptx", "b.pptx"}));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "error");
  EXPECT_EQ(ui.shown[0].text, "カウント文字列不正エラー.");
}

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

TEST(ApplicationTitle, FileNameCutAtFirstDotAndLoweredAfterItsFirstByte) {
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
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitleOf(c.path), c.title) << c.path;
}

TEST(ProgramFolder, RunsUpToTheLastSeparator) {
  EXPECT_EQ(platform::FolderOf("/opt/o/orvindalmquessa"), "/opt/o/");
  EXPECT_EQ(platform::FolderOf("name"), "");
  EXPECT_EQ(ScratchFolderIn(platform::ProgramFolder()),
            platform::ProgramFolder() + "temp_orvindalmquessa");
}

}  // namespace
