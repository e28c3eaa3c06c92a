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

bool WriteAndClose(output::File& file, const std::vector<std::string>& lines) {
  const bool written = WriteLinesTo(
      lines, [&file](const char* data, std::size_t size) { return file.Write(data, size); });
  const bool closed = file.Close();
  return written && closed;
}

}  // namespace

void SaveLines(const UserPath& path, const std::vector<std::string>& lines) {
  const UiText cannotCreate =
      UiText::Own("ファイル ") + path.Shown() + UiText::Own(" を作成できません");
  const UiText writeFailed = UiText::Own("ストリームへの書き込みエラー");
  const UserPath target = output::FinalTarget(path);

  UserPath temporary;
  std::unique_ptr<output::File> file = output::CreateTemporaryBeside(target, temporary);
  if (!file) {
    file = output::OpenForOverwrite(target);
    if (!file) throw AppError(cannotCreate);
    if (!WriteAndClose(*file, lines)) throw AppError(writeFailed);
    return;
  }
  if (!WriteAndClose(*file, lines)) {
    output::RemoveFile(temporary);
    throw AppError(writeFailed);
  }
  if (!output::ReplaceWith(temporary, target)) {
    output::RemoveFile(temporary);
    throw AppError(cannotCreate);
  }
}

}  // namespace platform
