// The command's answers from the system carry the reason of the call that
// failed.
#include "command/system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_folder.h"

namespace {

using command::PathFacts;
using command::RealSystem;

TEST(RealSystem, MakeFoldersNamesTheReasonOfTheMkdirThatFailed) {
  // Permission bits do not hold root back, so the EACCES expected below would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  TempFolder temp;
  const std::string out = temp.path() + "out";
  // Mode 0555 lacks the write bit, so creating "2023" inside fails even for the folder's owner.
  ASSERT_EQ(::mkdir(out.c_str(), 0555), 0);
  EXPECT_EQ(RealSystem().MakeFolders(out + "/2023/").code(), EACCES);
  EXPECT_TRUE(RealSystem().MakeFolders(temp.path() + "a/b/c/").ok());
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() + "a/b/c"));
  ::close(::creat((temp.path() + "file").c_str(), 0644));
  // A plain file stands where a folder is needed, which is ENOTDIR rather than EACCES.
  EXPECT_EQ(RealSystem().MakeFolders(temp.path() + "file/x").code(), ENOTDIR);
}

TEST(RealSystem, FilesBelowNamesUnreadableFoldersAndSkipsLinksToFolders) {
  TempFolder temp;
  const std::string root = temp.path() + "t";
  std::filesystem::create_directories(root + "/b/locked");
  std::filesystem::create_directories(root + "/a");
  ::close(::creat((root + "/a/x.pptx").c_str(), 0644));
  ::close(::creat((root + "/b/y.pptx").c_str(), 0644));
  // If the walk followed this link, x.pptx would be listed a second time below "link". The link to
  // a file, made next, is listed like a file.
  std::filesystem::create_directory_symlink(root + "/a", root + "/link");
  std::filesystem::create_symlink(root + "/a/x.pptx", root + "/b/z.pptx");
  // Mode 0 keeps all but root from listing the folder. It is empty, so the files expected are the
  // same for root.
  ASSERT_EQ(::chmod((root + "/b/locked").c_str(), 0), 0);
  const command::FolderTree tree = RealSystem().FilesBelow(root);
  ::chmod((root + "/b/locked").c_str(), 0755);
  EXPECT_EQ(tree.files,
            (std::vector<std::string>{root + "/a/x.pptx", root + "/b/y.pptx", root + "/b/z.pptx"}));
  if (::geteuid() != 0) {
    ASSERT_EQ(tree.unreadable.size(), 1u);
    EXPECT_EQ(tree.unreadable[0].path, root + "/b/locked");
    EXPECT_EQ(tree.unreadable[0].status.code(), EACCES);
  }
  // Look does follow the link and gives the kind of its target.
  const auto facts = RealSystem().Look(root + "/link");
  ASSERT_TRUE(facts.ok());
  EXPECT_EQ(facts.value.kind, PathFacts::Kind::kFolder);
}

}  // namespace
