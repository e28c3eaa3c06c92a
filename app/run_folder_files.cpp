#include "app/run_folder_files.h"

#include "platform/posix/command/interrupt_posix.h"

namespace {

void StopIfInterrupted() {
  if (platform::posix::PendingInterrupt() != 0) throw RunInterrupted{};
}

}  // namespace

RunFolderFiles::RunFolderFiles() : FileSystemWrapper(platform::SystemFileSystem()) {}

RunFolderFiles::~RunFolderFiles() = default;

bool RunFolderFiles::DeleteFolder(const UserPath& path) {
  if (!removal_) removal_ = std::make_unique<platform::posix::BackgroundRemoval>();
  if (removal_->Remove(path.bytes())) return true;
  return target().DeleteFolder(path);
}

std::unique_ptr<platform::ProcessLock> RunFolderFiles::LockExclusively(const UserPath&) {
  return std::make_unique<platform::ProcessLock>();
}

std::unique_ptr<platform::FileContent> RunFolderFiles::OpenFileContentIfFile(const UserPath& path) {
  StopIfInterrupted();
  return target().OpenFileContentIfFile(path);
}

void RunFolderFiles::SaveLines(const UserPath& path, const std::vector<std::string>& lines) {
  // A signal during the save itself is noted and lets it finish: the notes
  // file is then either the old one or the new one, whole.
  StopIfInterrupted();
  target().SaveLines(path, lines);
}

std::vector<std::string> RunFolderFiles::FinishRemovals() {
  if (!removal_) return {};
  return removal_->Finish();
}
