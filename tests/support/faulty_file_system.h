// The system's file operations with chosen ones failing, for the failures a
// deck run or an archive route must report or survive, which a real file
// system gives only by accident: a part that cannot be read, a save that
// fails, a folder that cannot be removed or made, a lock that cannot be
// had, a file that is not found, a notes file whose write or commit fails.
#pragma once

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

class FaultyFileSystem : public platform::FileSystemWrapper {
 public:
  enum class Operation { kRead, kSave, kCommit, kDeleteFolder, kLock, kCreateFolder, kFind };

  FaultyFileSystem() : FileSystemWrapper(platform::SystemFileSystem()) {}

  // Makes `operation` fail on every path that ends with `pathEnd`. A failed
  // read answers EIO with `error` as its reason; a file being saved fails
  // its writes with EIO (kSave) or its commit with ENOSPC (kCommit), as a
  // failing disk or a full one would, and is discarded; a failed removal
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
  std::unique_ptr<platform::PendingFile> NewPendingFile(const UserPath& path) override {
    std::unique_ptr<platform::PendingFile> file = target().NewPendingFile(path);
    if (Failing(Operation::kSave, path))
      return std::make_unique<FailingFile>(std::move(file), path, EIO, false);
    if (Failing(Operation::kCommit, path))
      return std::make_unique<FailingFile>(std::move(file), path, ENOSPC, true);
    return file;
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
  // A file being saved whose writes (or commit) fail with `error`; the file
  // below is then never committed.
  class FailingFile : public platform::PendingFile {
   public:
    FailingFile(std::unique_ptr<platform::PendingFile> file, UserPath path, int error,
                bool atCommit)
        : file_(std::move(file)), path_(std::move(path)), error_(error), atCommit_(atCommit) {}
    Status Write(std::string_view bytes) override {
      if (!atCommit_) failure_ = Status::Error(error_);
      return failure_.ok() ? file_->Write(bytes) : failure_;
    }
    Status Commit() override {
      if (atCommit_) failure_ = Status::Error(error_);
      if (failure_.ok()) return file_->Commit();
      file_.reset();
      return failure_;
    }
    UiText FailureText() const override {
      return failure_.ok() ? file_->FailureText()
                           : platform::SaveFailureText(path_, false, failure_);
    }

   private:
    std::unique_ptr<platform::PendingFile> file_;
    UserPath path_;
    int error_;
    bool atCommit_;
    Status failure_;
  };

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

  std::vector<Fault> faults_;
};
