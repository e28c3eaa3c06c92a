/*
 * Exercises the two library-backed ways of unpacking a deck: first the small helpers that build
 * the 7-Zip command, scan a report for an error and look for the library, then whole calls through
 * ExtractArchive, SevenZipExtract and UnzipExtract. The fake libraries take their answers from
 * environment variables and write the arguments they received to a log, which the tests read back.
 * Messages meant for the user collect in a recording interface. The log's path has to be set
 * before a route runs, so the fixture does it ahead of each test body.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "archive/seven_zip_route.h"
#include "archive/unit_archive.h"
#include "archive/unzip_route.h"
#include "common/app_error.h"
#include "platform/platform.h"
#include "support/faulty_file_system.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(SevenZipCommand, QuotesBothPathsAndAddsNoSwitches) {
  EXPECT_EQ(SevenZipCommand("C:\\d\\a b.pptx", "C:\\p\\temp_orvindalmquessa"),
            "x \"C:\\d\\a b.pptx\" -o\"C:\\p\\temp_orvindalmquessa\"");
}

TEST(ReportMentionsError, IgnoresTheCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(ReportMentionsError("ERROR: cannot open"));
  EXPECT_TRUE(ReportMentionsError("x Error y"));
  EXPECT_TRUE(ReportMentionsError("errors"));
  EXPECT_FALSE(ReportMentionsError("Everything is fine"));
  EXPECT_FALSE(ReportMentionsError("err or"));
  EXPECT_FALSE(ReportMentionsError(""));
}

TEST(WithTrailingSeparator, AppendsOnlyWhenMissing) {
  EXPECT_EQ(platform::WithTrailingSeparator("/usr/lib"), "/usr/lib/");
  EXPECT_EQ(platform::WithTrailingSeparator("/usr/lib/"), "/usr/lib/");
  EXPECT_EQ(platform::WithTrailingSeparator(""), "/");  // a failed call
  EXPECT_EQ(SystemFolder().back(), '/');
  EXPECT_EQ(WindowsFolder().back(), '/');
}

TEST(SevenZipPresentIn, LooksForAFileInEachOfTheThreeFolders) {
  TempFolder program, windows, system;
  platform::FileSystem& files = platform::SystemFileSystem();
  EXPECT_FALSE(SevenZipPresentIn(program.path(), windows.path(), system.path(), files));
  fs::create_directory(program.path() + "7-zip32.dll");  // a folder does not count
  EXPECT_FALSE(SevenZipPresentIn(program.path(), windows.path(), system.path(), files));
  // An empty file is enough, since the search asks for a file of that name and not for its
  // contents.
  system.Write("7-zip32.dll", "");
  EXPECT_TRUE(SevenZipPresentIn(program.path(), windows.path(), system.path(), files));
  // The system folder still holds the file but is not among the three handed over, so it must not
  // be found.
  EXPECT_FALSE(SevenZipPresentIn(program.path(), windows.path(), windows.path(), files));
  windows.Write("7-zip32.dll", "");
  EXPECT_TRUE(SevenZipPresentIn(program.path(), windows.path(), program.path(), files));
}

// The fake libraries lie in this test program's folder, so both routes load them.
class RouteTest : public testing::Test {
 protected:
  // Environment variables outlive a test, so answers set by an earlier one are cleared here.
  // setenv copies its value, which lets the temporary path string go at once.
  void SetUp() override {
    setenv("FAKE_ARCHIVER_LOG", (temp_.path() + "log").c_str(), 1);
    unsetenv("FAKE_SEVEN_ZIP_REPORT");
    unsetenv("FAKE_UNZIP_PRINT");
  }
  std::string Log() { return ReadWholeFile(temp_.path() + "log"); }

  TempFolder temp_;
  RecordingUi ui_;
  FaultyFileSystem files_;
};

TEST_F(RouteTest, ArchivePathOfSpacesDoesNothing) {
  ExtractArchive("   ", temp_.path() + "scratch", ui_, files_);
  // Here the folder is the blank argument, and a tab counts as blank too.
  ExtractArchive("deck.pptx", " \t", ui_, files_);
  EXPECT_FALSE(fs::exists(temp_.path() + "log"));
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(RouteTest, SevenZipRouteRunsTheExtractCommandWithA1023ByteBuffer) {
  // Without the library ExtractArchive would take the other route, and the log would hold that
  // library's record instead.
  ASSERT_TRUE(SevenZipPresent(files_));
  ExtractArchive("/d/a b.pptx", "/p/temp_orvindalmquessa", ui_, files_);
  EXPECT_EQ(Log(), "size=1023 command=x \"/d/a b.pptx\" -o\"/p/temp_orvindalmquessa\"");
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(RouteTest, SevenZipReportWithErrorInAnyCaseIsShownAsItCame) {
  setenv("FAKE_SEVEN_ZIP_REPORT", "ERROR: cannot open \x82\xa0", 1);
  SevenZipExtract("deck.pptx", "folder", ui_);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].kind, "report");
  EXPECT_EQ(ui_.shown[0].caption, "7-zip32.dllより");
  EXPECT_EQ(ui_.shown[0].text, "ERROR: cannot open \x82\xa0");

  // The first report stays recorded, so a count still at 1 proves that this one was not shown.
  setenv("FAKE_SEVEN_ZIP_REPORT", "all extracted", 1);
  SevenZipExtract("deck.pptx", "folder", ui_);
  EXPECT_EQ(ui_.shown.size(), 1u);
}

TEST_F(RouteTest, LongSevenZipReportIsCutToTheBuffer) {
  // The fake offers 3005 bytes and copies only the 1023 it is allowed, with no terminating NUL, so
  // the end of the text is up to the caller. 5 + 1018 = 1023.
  setenv("FAKE_SEVEN_ZIP_REPORT", ("error" + std::string(3000, 'e')).c_str(), 1);
  SevenZipExtract("deck.pptx", "folder", ui_);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, "error" + std::string(1018, 'e'));
}

TEST_F(RouteTest, UnzipRouteFillsTheRecordsAndCreatesTheFolderFirst) {
  // Neither a nor a/b exists yet, so the parents must be made too. The fake looks for the folder
  // while it is being called, so exists=1 proves the order.
  const std::string folder = temp_.path() + "a/b/temp_orvindalmquessa";
  UnzipExtract("/d/deck.pptx", folder, ui_, files_);
  // Words 1-15: only word 6 (0), 10 and 15 (1) are set.
  EXPECT_EQ(Log(),
            "lists=0,(nil),0,(nil) words=0,0,0,0,0,0,0,0,0,1,0,0,0,0,1, archive=/d/deck.pptx "
            "folder=" +
                folder +
                " exists=1 callbacks=101111 replace=1 password=1/keep "
                "service=0");
}

TEST_F(RouteTest, UnzipPrintShowsOnlyTextsWithLowerCaseError) {
  // The fake makes one print call for each of the three texts and aborts unless the callback
  // returns that text's length, so the texts not shown must be answered in full as well.
  setenv("FAKE_UNZIP_PRINT", "error: invalid zipfile|Error only capital|fine", 1);
  UnzipExtract("/d/deck.pptx", temp_.path() + "scratch", ui_, files_);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].caption, "Zip32.dllからの情報");
  EXPECT_EQ(ui_.shown[0].text, "error: invalid zipfile");
}

// The archive routes look at the disk only through the file system they are
// handed: a 7-zip32.dll it does not find sends the deck to UNZIP32.DLL, and
// a folder it cannot make is left for the library to report.
TEST_F(RouteTest, RoutesSeeTheDiskThroughTheFileSystemTheyAreHanded) {
  files_.Fail(FaultyFileSystem::Operation::kFind, "/7-zip32.dll");
  const std::string folder = temp_.path() + "scratch";
  files_.Fail(FaultyFileSystem::Operation::kCreateFolder, "scratch");
  ExtractArchive("/d/deck.pptx", folder, ui_, files_);
  // A log entry with exists=0 shows that the library was called even though making the folder had
  // failed.
  EXPECT_NE(Log().find("archive=/d/deck.pptx folder=" + folder + " exists=0"), std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
