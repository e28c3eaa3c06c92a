// The system's file operations with chosen ones failing, for the failures a
// deck run or an archive route must report or survive, which a real file
// system gives only by accident: a part that cannot be read, a save that
// fails, a folder that cannot be removed or made, a lock that cannot be
// had, a file that is not found.
#pragma once

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/app_error.h"
#include "platform/platform.h"

class FaultyFileSystem : public platform::FileSystemWrapper {
 public:
  enum class Operation { kRead, kSave, kDeleteFolder, kLock, kCreateFolder, kFind };

  FaultyFileSystem() : FileSystemWrapper(platform::SystemFileSystem()) {}

  // Makes `operation` fail on every path that ends with `pathEnd`. A failed
  // read answers EIO with `error` as its reason, a failed save raises
  // `error`, as the system's would; a failed removal
  // answers EBUSY, a failed folder creation EACCES with `error` as its
  // reason, a failed lock null, as theirs do; a file that is not found is
  // missing to FileExists.
  void Fail(Operation operation, std::string pathEnd, std::string error = "") {
    faults_.push_back({operation, std::move(pathEnd), std::move(error)});
  }
  // Every operation works again.
  void Clear() { faults_.clear(); }

  bool FileExists(const UserPath& path) override {
    return !Failing(Operation::kFind, path) && target().FileExists(path);
  }
  platform::FileContentResult OpenFileContent(const UserPath& path) override {
    if (const Fault* fault = Failing(Operation::kRead, path)) return ReadFailure(*fault);
    return target().OpenFileContent(path);
  }
  platform::FileContentResult OpenFileContentIfFile(const UserPath& path) override {
    if (const Fault* fault = Failing(Operation::kRead, path)) return ReadFailure(*fault);
    return target().OpenFileContentIfFile(path);
  }
  void SaveLines(const UserPath& path, const std::vector<std::string>& lines) override {
    RaiseIfFailing(Operation::kSave, path);
    target().SaveLines(path, lines);
  }
  void SaveBytes(const UserPath& path, std::string_view bytes) override {
    RaiseIfFailing(Operation::kSave, path);
    target().SaveBytes(path, bytes);
  }
  Status DeleteFolder(const UserPath& path) override {
    if (Failing(Operation::kDeleteFolder, path)) return Status::Error(EBUSY);
    return target().DeleteFolder(path);
  }
  std::unique_ptr<platform::ProcessLock> LockExclusively(const UserPath& path) override {
    if (Failing(Operation::kLock, path)) return nullptr;
    return target().LockExclusively(path);
  }
  Status ForceDirectories(const UserPath& path) override {
    if (const Fault* fault = Failing(Operation::kCreateFolder, path))
      return fault->error.empty() ? Status::Error(EACCES) : Status::Error(EACCES, fault->error);
    return target().ForceDirectories(path);
  }

 private:
  struct Fault {
    Operation operation;
    std::string pathEnd;
    std::string error;
  };

  const Fault* Failing(Operation operation, const UserPath& path) const {
    const std::string& bytes = path.bytes();
    for (const Fault& fault : faults_)
      if (fault.operation == operation && bytes.size() >= fault.pathEnd.size() &&
          bytes.compare(bytes.size() - fault.pathEnd.size(), fault.pathEnd.size(), fault.pathEnd) ==
              0)
        return &fault;
    return nullptr;
  }
  static platform::FileContentResult ReadFailure(const Fault& fault) {
    return platform::FileContentResult::Error(Status::SystemError(EIO, UiText::Own(fault.error)));
  }
  void RaiseIfFailing(Operation operation, const UserPath& path) const {
    if (const Fault* fault = Failing(operation, path)) throw AppError(UiText::Own(fault->error));
  }

  std::vector<Fault> faults_;
};
