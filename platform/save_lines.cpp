// Saving the output file, the same on every platform.
//
// The lines go to a temporary file beside the target, which is moved over the
// target only once complete: a failed write never leaves half a file where a
// good one was. Where the folder takes no new file but the target itself can
// be written (a user's own file in a shared folder), it is written in place,
// as a plain save would.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>

#include "common/app_error.h"
#include "common/line_writer.h"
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

namespace {

// Writes the file's content; the failed write's reason when that fails.
using ContentWriter = std::function<Status(output::File& file)>;

// False when the content may not have reached the file; `written` is then
// the failed write's reason, or Ok when the close failed.
bool WriteAndClose(output::File& file, const ContentWriter& write, Status& written) {
  written = write(file);
  const bool closed = file.Close();
  return written.ok() && closed;
}

// The failure as the user is told: where the platform names the system's
// reason, the file in quotes and the reason after it: a failed write's own
// (`written`), else the reason of the primitive that just failed.
UiText SaveFailure(const UserPath& path, bool created, const Status& written = Status::Ok()) {
  std::string reason = output::LastFailureReason();
  if (!reason.empty() && !written.ok()) reason = written.reason();
  if (reason.empty())
    return created ? UiText::Own("ファイル ") + path.Shown() + UiText::Own(" を作成できません")
                   : UiText::Own("ストリームへの書き込みエラー");
  return (created ? UiText::Own("次のファイルを作成できません: ")
                  : UiText::Own("次のファイルに書き込めません: ")) +
         UiText::Narrow("'") + path.Shown() + UiText::Narrow("': " + reason);
}

void Save(const UserPath& path, const ContentWriter& write) {
  if (const UiText why = output::WhyNotWritten(path); !why.empty())
    throw AppError(UiText::Own("次のファイルには書き出しません: ") + UiText::Narrow("'") +
                   path.Shown() + UiText::Narrow("': ") + why);
  const UserPath target = output::FinalTarget(path);

  UserPath temporary;
  Status written;
  std::unique_ptr<output::File> file = output::CreateTemporaryBeside(target, temporary);
  if (!file) {
    file = output::OpenForOverwrite(target);
    if (!file) throw AppError(SaveFailure(path, true));
    if (!WriteAndClose(*file, write, written)) throw AppError(SaveFailure(path, false, written));
    return;
  }
  if (!WriteAndClose(*file, write, written)) {
    const UiText failure = SaveFailure(path, false, written);
    output::RemoveFile(temporary);
    throw AppError(failure);
  }
  if (!output::ReplaceWith(temporary, target)) {
    const UiText failure = SaveFailure(path, true);
    output::RemoveFile(temporary);
    throw AppError(failure);
  }
}

}  // namespace

void SaveLines(const UserPath& path, const std::vector<std::string>& lines) {
  Save(path, [&lines](output::File& file) {
    Status written;
    WriteLinesTo(lines, [&file, &written](const char* data, std::size_t size) {
      written = file.Write(data, size);
      return written.ok();
    });
    return written;
  });
}

void SaveBytes(const UserPath& path, std::string_view bytes) {
  Save(path, [bytes](output::File& file) { return file.Write(bytes.data(), bytes.size()); });
}

}  // namespace platform
