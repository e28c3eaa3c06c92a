/*
 * Takes a run's folder through its life on the real file system, then checks how a home for
 * temporary files is chosen. RunFolder::Make clears folders whose lock is free out of the given
 * home and returns an object whose destruction removes its own folder. HeldFolder stands in for a
 * second run by keeping a lock, so it must exist before Make is called. FindTemporaryHome takes
 * the TMPDIR value as an argument, so these cases leave the environment alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/run_folder.h"
#include "platform/temporary_home.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The run folder of a run that is still going: locked as a run holds it.
class HeldFolder {
 public:
  // A flock belongs to the open file description, so it also conflicts with another open of the
  // folder in this same process; no child process is needed.
  explicit HeldFolder(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    ::flock(fd_, LOCK_EX);
  }
  ~HeldFolder() { ::close(fd_); }

 private:
  int fd_;
};

TEST(RunFolder, IsPrivateToTheRunAndGoesWithItsContents) {
  TempFolder home;
  // Declared outside the block so that it outlives the RunFolder, whose end is what removes the
  // folder.
  std::string path;
  {
    Result<std::unique_ptr<platform::RunFolder>> made = platform::RunFolder::Make(home.path());
    ASSERT_TRUE(made.ok()) << made.status.reason();
    path = made.value->path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(home.path()).parent_path());
    EXPECT_TRUE(fs::path(path).filename().string().starts_with(platform::kRunFolderPrefix));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Gives the folder nested contents, so removing it takes more than a plain rmdir.
    home.Write(fs::path(path).filename().string() + "/deck/ppt/slides/slide1.xml", "x");
  }
  EXPECT_FALSE(fs::exists(path));
}

// A folder whose lock nobody holds was left by a run that was killed; one
// that is held belongs to a run still going, and a name of another form is
// none of the runs'.
TEST(RunFolder, RemovesOnlyTheFoldersOfRunsThatAreGone) {
  TempFolder home;
  const std::string prefix = home.path() + platform::kRunFolderPrefix;
  home.Write(std::string(platform::kRunFolderPrefix) + "gone00/deck/file", "x");
  fs::create_directory(prefix + "alive0");
  // Nobody locks this one either; it stays because seven characters follow the prefix, where
  // "gone00" and "alive0" have six.
  fs::create_directory(prefix + "longer0");
  fs::create_directory(home.path() + "temp_other.abcdef");
  const HeldFolder alive(prefix + "alive0");

  const Result<std::unique_ptr<platform::RunFolder>> made = platform::RunFolder::Make(home.path());
  ASSERT_TRUE(made.ok()) << made.status.reason();
  EXPECT_FALSE(fs::exists(prefix + "gone00"));
  EXPECT_TRUE(fs::exists(prefix + "alive0"));
  EXPECT_TRUE(fs::exists(prefix + "longer0"));
  EXPECT_TRUE(fs::exists(home.path() + "temp_other.abcdef"));
  EXPECT_TRUE(fs::exists(made.value->path()));
}

TEST(RunFolder, NamesTheSystemsReasonWhenNoneCanBeMade) {
  TempFolder home;
  const Result<std::unique_ptr<platform::RunFolder>> made =
      platform::RunFolder::Make(home.path() + "missing/");
  EXPECT_EQ(made.status.code(), ENOENT);
  EXPECT_EQ(made.value, nullptr);
}

TEST(TemporaryHome, TakesTmpdirOnlyWhenItIsAFolderToWriteIn) {
  TempFolder folder;
  const std::string file = folder.Write("file", "x");
  // The same folder without its final slash; both spellings must give the form with the slash.
  const std::string tmpdir = folder.path().substr(0, folder.path().size() - 1);
  const struct {
    const char* tmpdir;
    std::string home;
    int why;
  } cases[] = {
      {nullptr, "/tmp/", 0},
      {"", "/tmp/", 0},
      {tmpdir.c_str(), folder.path(), 0},
      {folder.path().c_str(), folder.path(), 0},
      {"relative/folder", "/tmp/", EINVAL},
      {"/no/such/folder", "/tmp/", ENOENT},
      {file.c_str(), "/tmp/", ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
    const platform::TemporaryHome home = platform::FindTemporaryHome(c.tmpdir);
    EXPECT_EQ(home.folder, c.home);
    EXPECT_EQ(home.why.code(), c.why);
    // The unset row has a null tmpdir, but its code of 0 selects "", so the null is never
    // compared.
    EXPECT_EQ(home.passedOver, c.why == 0 ? "" : c.tmpdir);
  }
}

TEST(TemporaryHome, PassesOverAFolderTheUserMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const platform::TemporaryHome home = platform::FindTemporaryHome(folder.path().c_str());
  // Put back before the checks, so the folder is writable again whatever they find.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(home.folder, "/tmp/");
  EXPECT_EQ(home.why.reason(), std::strerror(EACCES));
}

}  // namespace
