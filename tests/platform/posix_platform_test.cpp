#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"
#include "platform/posix/library_posix.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Which file a loaded library came from.
std::string LoadedFrom(platform::LibraryHandle library) {
  void* marker = platform::LibrarySymbol(library, "Marker");
  Dl_info info{};
  if (!marker || !dladdr(marker, &info)) return "";
  return fs::path(info.dli_fname).parent_path().filename().string();
}

TEST(LoadLibraryFrom, SearchesTheFoldersInOrderAndStopsAtTheFirstFile) {
  TempFolder root;
  for (const char* name : {"program", "system", "windows"})
    fs::create_directory(root.path() + name);
  const std::vector<std::string> folders = {root.path() + "program/", root.path() + "system/",
                                            root.path() + "windows/"};
  const auto place = [&](const std::string& folder) {
    fs::copy_file(MARKER_LIBRARY, root.path() + folder + "/7-zip32.dll");
  };
  EXPECT_EQ(platform::posix::LoadLibraryFrom("7-zip32.dll", folders), 0u);

  place("windows");
  platform::LibraryHandle library = platform::posix::LoadLibraryFrom("7-zip32.dll", folders);
  EXPECT_EQ(LoadedFrom(library), "windows");
  platform::CloseLibrary(library);

  place("system");
  library = platform::posix::LoadLibraryFrom("7-zip32.dll", folders);
  EXPECT_EQ(LoadedFrom(library), "system");
  platform::CloseLibrary(library);

  // A file that cannot be loaded ends the search, as on Windows.
  root.Write("program/7-zip32.dll", "not a library");
  EXPECT_EQ(platform::posix::LoadLibraryFrom("7-zip32.dll", folders), 0u);
}

// "/" ends the folder whatever the code page says of the byte before it: in
// a CP932 locale the last byte of the UTF-8 "ト" (0x88) is a lead byte.
TEST(ProgramFolder, RunsUpToTheLastSeparator) {
  EXPECT_EQ(platform::FolderOf("/opt/o/orvindalmquessa"), "/opt/o/");
  EXPECT_EQ(platform::FolderOf("name"), "");
}

TEST(ProgramFolder, SlashAlwaysEndsTheFolder) {
  const std::string folder =
      platform::FolderOf("/opt/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88/orvindalmquessa");
  EXPECT_EQ(folder, "/opt/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88/");
}

// The lock of a run that dies goes with it: the next run is not kept waiting.
TEST(ProcessLock, AHolderThatDiesReleasesIt) {
  TempFolder folder;
  const std::string lockFile = folder.path() + "scratch.lock";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto lock = platform::SystemFileSystem().LockExclusively(UserPath(lockFile));
    raise(SIGKILL);  // dies holding it
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_NE(platform::SystemFileSystem().LockExclusively(UserPath(lockFile)), nullptr);
  EXPECT_EQ(platform::SystemFileSystem().LockExclusively(
                UserPath(folder.path() + "no such folder/scratch.lock")),
            nullptr);
}

TEST(Files, ExistenceTestsTellFilesFromFolders) {
  TempFolder folder;
  const std::string file = folder.Write("f", "x");
  EXPECT_TRUE(platform::SystemFileSystem().FileExists(UserPath(file)));
  EXPECT_FALSE(platform::SystemFileSystem().FileExists(UserPath(folder.path())));
  EXPECT_FALSE(platform::SystemFileSystem().FileExists(UserPath(folder.path() + "missing")));
  EXPECT_TRUE(platform::SystemFileSystem().FolderExists(UserPath(folder.path())));
  EXPECT_FALSE(platform::SystemFileSystem().FolderExists(UserPath(file)));
}

// A file saved as it is written: short and long writes reach it in their
// order, nothing stands at its path before the commit, an empty commit
// gives an empty file, and nothing is left beside it.
TEST(Files, PendingFileIsWrittenAsItGoesAndPutInPlaceAtItsCommit) {
  TempFolder folder;
  const std::string path = folder.path() + "out.txt";
  const std::string big(100000, 'x');
  {
    const auto file = platform::SystemFileSystem().NewPendingFile(UserPath(path));
    for (const std::string& bytes : {std::string("a\r\n"), big, std::string("b"), big + "c"})
      ASSERT_TRUE(file->Write(bytes).ok());
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(file->Commit().ok());
  }
  EXPECT_EQ(ReadWholeFile(path), "a\r\n" + big + "b" + big + "c");
  ASSERT_TRUE(platform::SystemFileSystem().NewPendingFile(UserPath(path))->Commit().ok());
  EXPECT_EQ(fs::file_size(path), 0u);
  {
    const auto dropped = platform::SystemFileSystem().NewPendingFile(UserPath(path));
    ASSERT_TRUE(dropped->Write(big).ok());
  }
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A file that cannot be made answers with its own reason, in the words the
// user is shown.
TEST(Files, PendingFileThatCannotBeMadeSaysWhy) {
  TempFolder folder;
  const std::string path = folder.path() + "missing/out.txt";
  const auto file = platform::SystemFileSystem().NewPendingFile(UserPath(path));
  EXPECT_TRUE(file->Write("notes").ok());  // held: the folder takes no new file
  const Status committed = file->Commit();
  EXPECT_EQ(committed.code(), ENOENT);
  EXPECT_EQ(file->FailureText().JoinedBytes(),
            "次のファイルを作成できません: '" + path + "': " + std::strerror(ENOENT));
}

// A failed save as the hosts tell it: a system error with the failed
// step's own code, in the words of the file's failure, so that a host can
// tell it from a deck's failures by its kind; a save that works is ok.
TEST(Files, CommitForTheUserTellsAFailedSaveAsASystemError) {
  TempFolder folder;
  const std::string missing = folder.path() + "missing/out.txt";
  const std::string aFolder = folder.path() + "sub";
  fs::create_directory(aFolder);
  const struct {
    std::string path;
    int code;
    std::string text;
  } cases[] = {
      {missing, ENOENT,
       "次のファイルを作成できません: '" + missing + "': " + std::strerror(ENOENT)},
      {aFolder, EPERM,
       "次のファイルには書き出しません: '" + aFolder + "': 通常のファイルではありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto file = platform::SystemFileSystem().NewPendingFile(UserPath(c.path));
    (void)file->Write("notes");
    const Status told = platform::CommitForTheUser(*file);
    EXPECT_EQ(told.kind(), Fault::kSystem);
    EXPECT_EQ(told.code(), c.code);
    EXPECT_EQ(told.reason(), c.text);
    EXPECT_EQ(told.reason(), file->FailureText().JoinedBytes());
  }
  const std::string path = folder.path() + "out.txt";
  const auto file = platform::SystemFileSystem().NewPendingFile(UserPath(path));
  ASSERT_TRUE(file->Write("notes").ok());
  EXPECT_TRUE(platform::CommitForTheUser(*file).ok());
  EXPECT_EQ(ReadWholeFile(path), "notes");
}

// A write that fails says why itself: nothing after it is asked for the
// reason.
TEST(Files, AFailedWriteCarriesItsOwnReason) {
  Result<std::unique_ptr<platform::output::File>> full =
      platform::output::OpenForOverwrite(UserPath("/dev/full"));
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full.value->Write("notes", 5).code(), ENOSPC);
  EXPECT_TRUE(full.value->Write("", 0).ok());
}

TEST(Files, ContentOfMappedAndEmptyFiles) {
  TempFolder folder;
  const std::string big(3 * 65536 + 7, '\x82');
  EXPECT_EQ(platform::SystemFileSystem()
                .OpenFileContent(UserPath(folder.Write("big", big)))
                .value->bytes(),
            big);
  EXPECT_EQ(platform::SystemFileSystem()
                .OpenFileContent(UserPath(folder.Write("empty", "")))
                .value->bytes(),
            "");
}

TEST(Files, ReadErrorsCarryTheSystemTexts) {
  TempFolder folder;
  const struct {
    std::string path;
    std::string text;
    int code;
  } cases[] = {
      {folder.path() + "missing", "ファイルが見つかりません", ENOENT},
      {folder.Write("file", "x") + "/below", "不正なファイル名です", ENOTDIR},
      {folder.path(), "I/O エラー (21)", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::FileContentResult read =
        platform::SystemFileSystem().OpenFileContent(UserPath(c.path));
    EXPECT_EQ(read.status.kind(), Fault::kSystem);
    EXPECT_EQ(read.status.code(), c.code);
    EXPECT_EQ(read.status.reason(), c.text);
  }
}

TEST(Folders, CreateWithParentsAndDeleteWithContents) {
  TempFolder root;
  const std::string deep = root.path() + "a/b/c";
  EXPECT_TRUE(platform::SystemFileSystem().ForceDirectories(UserPath(deep)).ok());
  root.Write("a/b/c/file", "x");
  EXPECT_TRUE(platform::SystemFileSystem().DeleteFolder(UserPath(root.path() + "a")).ok());
  EXPECT_FALSE(fs::exists(root.path() + "a"));
  // Nothing to delete.
  EXPECT_EQ(platform::SystemFileSystem().DeleteFolder(UserPath(root.path() + "a")).code(), ENOENT);
}

// A deck's scratch folder: folders of hundreds of parts, nested folders, an empty one, and a link
// that must go without what it points to.
TEST(Folders, DeleteRemovesBigTreesButNotWhatLinksPointTo) {
  TempFolder root;
  for (int i = 0; i < 300; ++i) {
    root.Write("s/ppt/slides/slide" + std::to_string(i) + ".xml", "x");
    root.Write("s/ppt/slides/_rels/slide" + std::to_string(i) + ".xml.rels", "y");
  }
  root.Write("s/[Content_Types].xml", "z");
  ASSERT_TRUE(
      platform::SystemFileSystem().ForceDirectories(UserPath(root.path() + "s/empty/deeper")).ok());
  root.Write("kept/notes.txt", "keep me");
  fs::create_directory_symlink(root.path() + "kept", root.path() + "s/ppt/link");
  EXPECT_TRUE(platform::SystemFileSystem().DeleteFolder(UserPath(root.path() + "s")).ok());
  EXPECT_FALSE(fs::exists(fs::symlink_status(root.path() + "s")));
  EXPECT_TRUE(fs::exists(root.path() + "kept/notes.txt"));
}

// The folder maker answers with the reason of the mkdir that failed.
TEST(Folders, ForceDirectoriesNamesTheReasonOfTheMkdirThatFailed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  platform::FileSystem& files = platform::SystemFileSystem();
  TempFolder temp;
  const std::string out = temp.path() + "out";
  ASSERT_EQ(::mkdir(out.c_str(), 0555), 0);
  EXPECT_EQ(files.ForceDirectories(UserPath(out + "/2023/")).code(), EACCES);
  EXPECT_TRUE(files.ForceDirectories(UserPath(temp.path() + "a/b/c/")).ok());
  EXPECT_TRUE(fs::is_directory(temp.path() + "a/b/c"));
  ::close(::creat((temp.path() + "file").c_str(), 0644));
  EXPECT_EQ(files.ForceDirectories(UserPath(temp.path() + "file/x")).code(), ENOTDIR);
}

TEST(Folders, FilesBelowNamesUnreadableFoldersAndSkipsLinksToFolders) {
  TempFolder temp;
  const std::string root = temp.path() + "t";
  fs::create_directories(root + "/b/locked");
  fs::create_directories(root + "/a");
  ::close(::creat((root + "/a/x.pptx").c_str(), 0644));
  ::close(::creat((root + "/b/y.pptx").c_str(), 0644));
  fs::create_directory_symlink(root + "/a", root + "/link");
  fs::create_symlink(root + "/a/x.pptx", root + "/b/z.pptx");
  fs::create_symlink(root + "/nowhere", root + "/b/dangling.pptx");
  ASSERT_EQ(::chmod((root + "/b/locked").c_str(), 0), 0);
  const platform::FolderTree tree = platform::SystemFileSystem().FilesBelow(UserPath(root));
  ::chmod((root + "/b/locked").c_str(), 0755);
  EXPECT_EQ(tree.files,
            (std::vector<std::string>{root + "/a/x.pptx", root + "/b/y.pptx", root + "/b/z.pptx"}));
  if (::geteuid() != 0) {
    ASSERT_EQ(tree.unreadable.size(), 1u);
    EXPECT_EQ(tree.unreadable[0].path, root + "/b/locked");
    EXPECT_EQ(tree.unreadable[0].status.code(), EACCES);
  }
  const auto facts = platform::SystemFileSystem().Look(UserPath(root + "/link"));
  ASSERT_TRUE(facts.ok());
  EXPECT_EQ(facts.value.kind, platform::PathFacts::Kind::kFolder);
  EXPECT_EQ(platform::SystemFileSystem().Look(UserPath(root + "/missing")).status.code(), ENOENT);
}

// One open serves reads at any offset; a short file gives what it has.
TEST(Files, ReaderReadsAtOffsetsAndNamesWhyItCannotOpen) {
  TempFolder temp;
  const std::string file = temp.Write("f", "0123456789");
  auto reader = platform::SystemFileSystem().OpenReader(UserPath(file));
  ASSERT_TRUE(reader.ok());
  EXPECT_EQ(reader.value->ReadAt(3, 4).value, "3456");
  EXPECT_EQ(reader.value->ReadAt(8, 100).value, "89");
  EXPECT_EQ(reader.value->ReadAt(100, 4).value, "");
  EXPECT_EQ(reader.value->ReadAt(0, 2).value, "01");
  EXPECT_EQ(platform::SystemFileSystem().OpenReader(UserPath(file + "x")).status.code(), ENOENT);
  auto folder = platform::SystemFileSystem().OpenReader(UserPath(temp.path()));
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(folder.value->ReadAt(0, 8).status.code(), EISDIR);
}

}  // namespace
