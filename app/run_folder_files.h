// The file system a deck of the command runs on: the system's, but with the
// scratch folders inside the run's own folder, removed in the background,
// and a run that stops at the next file operation once a signal came.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/posix/command/background_removal_posix.h"

// Raised by a file operation once a signal asked the run to end; passes
// every deck-level handler, so that the run ends at once.
struct RunInterrupted {};

class RunFolderFiles : public platform::FileSystemWrapper {
 public:
  RunFolderFiles();
  ~RunFolderFiles() override;

  bool DeleteFolder(const UserPath& path) override;
  // No lock beside a deck's scratch folder: it lies in the run's own folder,
  // whose lock already keeps every other run out.
  std::unique_ptr<platform::ProcessLock> LockExclusively(const UserPath&) override;
  std::unique_ptr<platform::FileContent> OpenFileContentIfFile(const UserPath& path) override;
  void SaveLines(const UserPath& path, const std::vector<std::string>& lines) override;

  // Waits for the folders handed to the background; those not removed.
  std::vector<std::string> FinishRemovals();

 private:
  // Made on first use, so that no thread runs in a process about to fork
  // its workers.
  std::unique_ptr<platform::posix::BackgroundRemoval> removal_;
};
