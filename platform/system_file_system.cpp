/*
 * Implements the FileSystem interface with a stateless adapter that hands each call, arguments and
 * result unchanged, to the free function of the same name in this namespace. Callers reach it
 * through SystemFileSystem() and see only the interface, so a wrapper such as
 * WindowOwnedFileSystem can replace one operation and leave the rest to it.
 */
#include "platform/file_operations.h"
#include "platform/platform.h"

namespace platform {
namespace {

class SystemFiles : public FileSystem {
 public:
  // The platform:: qualifier matters: the bare name would find this member first and call itself
  // without end.
  bool FileExists(const UserPath& path) override { return platform::FileExists(path); }
  bool FolderExists(const UserPath& path) override { return platform::FolderExists(path); }
  Result<std::unique_ptr<FileContent>> OpenFileContent(const UserPath& path) override {
    return platform::OpenFileContent(path);
  }
  Result<std::unique_ptr<FileContent>> OpenFileContentIfFile(const UserPath& path) override {
    return platform::OpenFileContentIfFile(path);
  }
  std::unique_ptr<PendingFile> NewPendingFile(const UserPath& path) override {
    return platform::NewPendingFile(path);
  }
  std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck,
                                                 const UserPath& scratchFolder) override {
    return platform::NameForArchiver(deck, scratchFolder);
  }
  Status DeleteFolder(const UserPath& path) override { return platform::DeleteFolder(path); }
  std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath) override {
    return platform::LockExclusively(lockFilePath);
  }
  Status ForceDirectories(const UserPath& path) override {
    return platform::ForceDirectories(path);
  }
  Result<PathFacts> Look(const UserPath& path) override { return platform::Look(path); }
  Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path) override {
    return platform::OpenReader(path);
  }
  FolderTree FilesBelow(const UserPath& folder) override { return platform::FilesBelow(folder); }
};

}  // namespace

FileSystem& SystemFileSystem() {
  // Built once, on the first call, even when several threads make it together.
  static SystemFiles files;
  return files;
}

}  // namespace platform
