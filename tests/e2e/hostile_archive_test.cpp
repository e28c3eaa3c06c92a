// Archives that are broken, missing, encrypted or try to write outside the
// scratch folder, read in place and through either archiver library.
#include <gtest/gtest.h>

#include "checks.h"
#include "compound_writer.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

using msg::Header;

class HostileArchiveTest : public testing::TestWithParam<Route> {
 protected:
  Route route() const { return GetParam(); }
};

// A deck that is no archive, or a broken one: reported with its name and
// the reason, no notes file unless slides came out, and the batch goes on
// with the next deck. Read in place, a file that is no archive gets one
// line; an archiver library reports on every deck it cannot open, and the
// command's own line follows.
TEST_P(HostileArchiveTest, BrokenDeckIsReportedAndTheBatchGoesOn) {
  const bool inPlace = route() == Route::InPlace;
  const std::string good = ReadWholeFile(FixturePath("powerpoint-style.pptx"));
  std::vector<ZipEntry> badCrc = MiniDeck({{"Checked"}});
  for (ZipEntry& e : badCrc) e.wrongCrc = e.name == "ppt/notesSlides/notesSlide1.xml";
  const std::string encrypted = BuildCompoundFile({"EncryptionInfo", "EncryptedPackage"});
  const std::string notAnArchive = "ZIP書庫ではないか、途中で切れています";
  const std::string nothingRead = "スライドを読み取れなかったので、何も書き出していません";
  struct Case {
    const char* name;
    std::string bytes;
    int exitStatus;
    std::string shown;  // the last line about the bad deck; empty: none after the report
    bool report;        // a report about the archive comes first
    bool notesWritten;
  };
  for (const Case& c : {
           Case{"NotAnArchive", "This is not an archive.\n", 1,
                inPlace ? notAnArchive : nothingRead, !inPlace, false},
           Case{"EmptyFile", "", 1, "空のファイルです", !inPlace, false},
           Case{"Encrypted", encrypted, 1, "暗号化されています (パスワード保護)", !inPlace, false},
           Case{"CutInHalf", good.substr(0, good.size() / 2), 1,
                inPlace ? notAnArchive : nothingRead, !inPlace, false},
           Case{"WrongChecksum", BuildZip(badCrc), 2, "", true, true},
       }) {
    SCOPED_TRACE(c.name);
    Sandbox box(route());
    const fs::path bad = box.Write("decks/bad.pptx", c.bytes);
    const fs::path next = box.CopyFixture("powerpoint-style.pptx", "decks/next.pptx");

    const RunResult r = box.Run({bad.string(), next.string()});

    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    const std::string report = ReportLine(r.errors, ReportCaption(route()));
    if (c.report) {
      EXPECT_TRUE(ContainsErrorWord(report)) << r.errors;
    } else {
      EXPECT_EQ(report, "") << r.errors;
    }
    if (!c.shown.empty()) {
      EXPECT_TRUE(r.errors.ends_with(msg::Line(bad.string(), c.shown))) << r.errors;
    }
    EXPECT_EQ(fs::exists(bad.string() + ".txt"), c.notesWritten);
    EXPECT_TRUE(SameBytes(ReadWholeFile(next.string() + ".txt"),
                          ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt"))));
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// A deck path that names no file: one message names it with the system's
// reason, nothing is written, and the batch goes on.
TEST_P(HostileArchiveTest, MissingDeckIsNamedAndNothingIsWritten) {
  Sandbox box(route());
  const fs::path missing = box.root() / "decks" / "missing.pptx";
  const fs::path next = box.CopyFixture("powerpoint-style.pptx", "decks/next.pptx");

  // English, where the system's reasons are English whatever is installed.
  const RunResult r =
      box.Run({missing.string(), next.string()}, std::nullopt, std::nullopt, {"LANG=C.UTF-8"});

  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.errors, msg::Line(missing.string(), "No such file or directory"));
  EXPECT_FALSE(fs::exists(missing.string() + ".txt"));
  EXPECT_TRUE(SameBytes(ReadWholeFile(next.string() + ".txt"),
                        ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt"))));
}

// Entry names that climb out of the scratch folder, an absolute name, a
// backslash name and a link to an outside folder followed by a file through
// it: nothing may appear outside the scratch folder, and removing the
// scratch folder must not reach through the link. Read in place, entries
// that are no part of a deck are never read, and nothing is said of them.
TEST_P(HostileArchiveTest, EntriesCannotEscapeTheScratchFolder) {
  Sandbox box(route());
  const fs::path outside = box.root() / "outside";
  box.Write("outside/keep.txt", "keep me");
  std::vector<ZipEntry> entries = MiniDeck({{"Safe"}});
  entries.push_back({"../evil-parent.txt", "x"});
  entries.push_back({"../../evil-grandparent.txt", "x"});
  entries.push_back({"ppt/../../evil-embedded.txt", "x"});
  entries.push_back({"..\\evil-backslash.txt", "x"});
  entries.push_back({(outside / "evil-absolute.txt").string(), "x"});
  ZipEntry link{"ppt/link", outside.string()};
  link.symlink = true;
  entries.push_back(link);
  entries.push_back({"ppt/link/evil-through-link.txt", "x"});
  const fs::path deck = box.Write("decks/hostile.pptx", BuildZip(entries));

  const RunResult r = box.Run({deck.string()});

  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, route() == Route::InPlace ? 0 : 2) << r.errors;
  EXPECT_FALSE(box.ScratchLeft());
  EXPECT_EQ(ReadWholeFile(outside / "keep.txt"), "keep me");
  std::vector<std::string> escaped;
  for (auto it = fs::recursive_directory_iterator(box.root());
       it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename().string().find("evil") != std::string::npos)
      escaped.push_back(it->path().string());
  }
  EXPECT_TRUE(escaped.empty()) << testing::PrintToString(escaped);
}

// An encrypted entry is reported and not extracted: its slide finds no notes
// part, and the other slides come out as usual.
TEST_P(HostileArchiveTest, EncryptedEntryIsReportedAndSkipped) {
  Sandbox box(route());
  std::vector<ZipEntry> entries = MiniDeck({{"Secret plan"}, {"Open notes"}});
  for (ZipEntry& e : entries) {
    if (e.name == "ppt/notesSlides/notesSlide1.xml") e.password = "secret";
  }
  const fs::path deck = box.Write("decks/locked.pptx", BuildZip(entries));

  const RunResult r = box.Run({deck.string()});

  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 2);
  const std::string report = ReportLine(r.errors, ReportCaption(route()));
  EXPECT_NE(report, "") << r.errors;
  EXPECT_TRUE(ContainsErrorWord(report)) << report;
  EXPECT_TRUE(
      SameBytes(ReadWholeFile(deck.string() + ".txt"),
                Header(1) + msg::kNotesNotFound + "\r\n" + Header(2) + "Open notes\r\n\r\n"));
  EXPECT_FALSE(box.ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(Routes, HostileArchiveTest, testing::ValuesIn(kAllRoutes),
                         [](const testing::TestParamInfo<Route>& info) {
                           return RouteName(info.param);
                         });

}  // namespace
