// Saving the output file as it is written, the same on every platform.
//
// The bytes go to a temporary file beside the target, made at the first
// write, which is moved over the target only at the commit: a failed write
// never leaves half a file where a good one was, and a file that is never
// committed is removed again. Where the folder takes no new file but the
// target itself can be written (a user's own file in a shared folder), it
// is written in place, as a plain save would; its bytes are then held until
// the commit, so that the old file is not cut short before the program
// knows that it is to be replaced.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/file_operations.h"
#include "platform/output_file.h"
#include "platform/platform.h"

namespace platform {

std::string output::TemporaryName(unsigned n) {
  // Different in each process and each attempt; the file is created only if
  // the name is free, so a clash costs one more attempt.
  static const unsigned seed = static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() * 2654435761u);
  static std::atomic<unsigned> counter{0};
  char name[16];
  std::snprintf(name, sizeof name, "~orv%04x", (seed + n * 40503u + counter++) & 0xFFFFu);
  return name;
}

UiText SaveFailureText(const UserPath& path, bool creating, const Status& failure) {
  if (!output::SaveFailuresNameTheReason())
    return creating ? UiText::Own("ファイル ") + path.Shown() + UiText::Own(" を作成できません")
                    : UiText::Own("ストリームへの書き込みエラー");
  return (creating ? UiText::Own("次のファイルを作成できません: ")
                   : UiText::Own("次のファイルに書き込めません: ")) +
         UiText::Narrow("'") + path.Shown() + UiText::Narrow("': " + failure.reason());
}

Status CommitForTheUser(PendingFile& file) {
  const Status committed = file.Commit();
  if (committed.ok()) return committed;
  return Status::SystemError(committed.code(), file.FailureText());
}

namespace {

// Short writes are gathered, so that a file of many small lines does not
// cost a system call each; long ones go out directly rather than copied.
constexpr std::size_t kGathered = 1 << 16;

class SystemPendingFile : public PendingFile {
 public:
  explicit SystemPendingFile(UserPath path) : path_(std::move(path)) {}
  ~SystemPendingFile() override { Discard(); }

  Status Write(std::string_view bytes) override {
    if (!opened_) Open();
    if (!failure_.ok()) return failure_;
    if (!file_) {
      held_.append(bytes);  // written in place at the commit
      return Status::Ok();
    }
    if (gathered_.size() + bytes.size() <= kGathered) {
      gathered_.append(bytes);
      return Status::Ok();
    }
    if (const Status flushed = Flush(); !flushed.ok()) return flushed;
    if (bytes.size() < kGathered) {
      gathered_.assign(bytes);
      return Status::Ok();
    }
    return WriteNow(bytes);
  }

  Status Commit() override {
    if (committed_) return Status::Ok();
    if (!opened_) Open();
    if (!failure_.ok()) {
      Discard();
      return failure_;
    }
    return file_ ? MoveIntoPlace() : WriteInPlace();
  }

  UiText FailureText() const override { return failureText_; }

 private:
  // The refusal of a target that is no plain file, then the temporary file;
  // none (bytes held) where the folder takes no new file.
  void Open() {
    opened_ = true;
    output::WriteTarget resolved = output::ResolveWriteTarget(path_);
    if (const UiText& why = resolved.refusal; !why.empty()) {
      failure_ = Status::Error(EPERM, why.JoinedBytes());
      failureText_ = UiText::Own("次のファイルには書き出しません: ") + UiText::Narrow("'") +
                     path_.Shown() + UiText::Narrow("': ") + why;
      return;
    }
    target_ = std::move(resolved.target);
    file_ = output::CreateTemporaryBeside(target_, temporary_);
  }

  Status Flush() {
    if (gathered_.empty()) return Status::Ok();
    const Status written = WriteNow(gathered_);
    gathered_.clear();
    return written;
  }

  Status WriteNow(std::string_view bytes) {
    return Fail(file_->Write(bytes.data(), bytes.size()), false);
  }

  Status MoveIntoPlace() {
    Status done = Flush();
    if (done.ok()) done = Fail(file_->Close(), false);
    file_.reset();
    if (done.ok()) done = Fail(output::ReplaceWith(temporary_, target_), true);
    if (!done.ok()) {
      output::RemoveFile(temporary_);
      return done;
    }
    committed_ = true;
    return done;
  }

  Status WriteInPlace() {
    Result<std::unique_ptr<output::File>> opened = output::OpenForOverwrite(target_);
    if (!opened.ok()) return Fail(opened.status, true);
    output::File& file = *opened.value;
    Status done = Fail(file.Write(held_.data(), held_.size()), false);
    const Status closed = file.Close();
    if (done.ok()) done = Fail(closed, false);
    held_.clear();
    committed_ = done.ok();
    return done;
  }

  // Keeps the first failure and its words.
  Status Fail(Status status, bool creating) {
    if (!status.ok() && failure_.ok()) {
      failure_ = status;
      failureText_ = SaveFailureText(path_, creating, status);
    }
    return status;
  }

  // What was written goes: the temporary file, or the held bytes.
  void Discard() {
    if (committed_) return;
    if (file_) {
      (void)file_->Close();
      file_.reset();
      output::RemoveFile(temporary_);
    }
    held_.clear();
    gathered_.clear();
  }

  UserPath path_;  // as the user named it
  UserPath target_;
  UserPath temporary_;
  bool opened_ = false;
  bool committed_ = false;
  std::unique_ptr<output::File> file_;  // the temporary file, once made
  std::string gathered_;
  std::string held_;
  Status failure_;
  UiText failureText_;
};

}  // namespace

std::unique_ptr<PendingFile> NewPendingFile(const UserPath& path) {
  return std::make_unique<SystemPendingFile>(path);
}

}  // namespace platform
