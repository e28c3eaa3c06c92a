// A scratch folder of one run's own, so that runs never wait for each other.
// It is made with mkdtemp as "temp_orvindalmquessa.XXXXXX" in the scratch
// home and locked (flock on the folder itself) for the run's whole life; a
// run removes it again at its end. A folder of that form whose lock nobody
// holds was left by a run that was killed, and the next run removes it.
// The Linux command's scratch folder for --archiver (POSIX only).
#pragma once

#include <memory>
#include <string>

#include "common/status.h"

namespace platform {

class RunFolder {
 public:
  // Removes the abandoned run folders in `home` (ending with "/"), then makes
  // and locks a new one; the system's reason when none can be made there.
  static Result<std::unique_ptr<RunFolder>> Make(const std::string& home);
  // Removes the folder with what it holds, then lets the lock go.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder's path, without a trailing "/".
  const std::string& path() const { return path_; }

 private:
  RunFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// The name every run folder starts with, before its six random characters.
inline constexpr const char* kRunFolderPrefix = "temp_orvindalmquessa.";

// Removes the run folders in `home` that no living run holds locked.
void RemoveAbandonedRunFolders(const std::string& home);

}  // namespace platform
