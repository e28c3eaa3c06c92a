// The system's file operations with chosen ones failing, for the failures a
// deck run must report or survive, which a real file system gives only by
// accident: a part that cannot be read, a save that fails, a folder that
// cannot be removed, a lock that cannot be had.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/app_error.h"
#include "platform/platform.h"

class FaultyFileSystem : public platform::FileSystem {
 public:
  enum class Operation { kRead, kSave, kDeleteFolder, kLock };

  // Makes `operation` fail on every path that ends with `pathEnd`. A failed
  // read or save raises `error`, as the system's would; a failed removal
  // answers false and a failed lock null, as theirs do.
  void Fail(Operation operation, std::string pathEnd, std::string error = "") {
    faults_.push_back({operation, std::move(pathEnd), std::move(error)});
  }

  bool FileExists(const UserPath& path) override { return system_->FileExists(path); }
  bool FolderExists(const UserPath& path) override { return system_->FolderExists(path); }
  std::unique_ptr<platform::FileContent> OpenFileContent(const UserPath& path) override {
    RaiseIfFailing(Operation::kRead, path);
    return system_->OpenFileContent(path);
  }
  void SaveLines(const UserPath& path, const std::vector<std::string>& lines) override {
    RaiseIfFailing(Operation::kSave, path);
    system_->SaveLines(path, lines);
  }
  std::unique_ptr<platform::ArchiverInput> NameForArchiver(const UserPath& deck,
                                                           const UserPath& scratch) override {
    return system_->NameForArchiver(deck, scratch);
  }
  bool DeleteFolder(const UserPath& path) override {
    return !Failing(Operation::kDeleteFolder, path) && system_->DeleteFolder(path);
  }
  std::unique_ptr<platform::ProcessLock> LockExclusively(const UserPath& path) override {
    if (Failing(Operation::kLock, path)) return nullptr;
    return system_->LockExclusively(path);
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
          bytes.compare(bytes.size() - fault.pathEnd.size(), fault.pathEnd.size(), fault.pathEnd) == 0)
        return &fault;
    return nullptr;
  }
  void RaiseIfFailing(Operation operation, const UserPath& path) const {
    if (const Fault* fault = Failing(operation, path)) throw AppError(UiText::Own(fault->error));
  }

  platform::FileSystem* system_ = &platform::SystemFileSystem();
  std::vector<Fault> faults_;
};
