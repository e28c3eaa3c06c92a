// What saving the output file needs from the system. The policy of how an
// existing file is replaced is kept once, in pending_file.cpp; each platform
// implements these primitives in its files_*.cpp. Each that can fail
// answers with the system's own reason for its own failure.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "common/status.h"
#include "common/user_path.h"

namespace platform::output {

class File {
 public:
  virtual ~File() = default;
  // Writes all of `size` bytes.
  virtual Status Write(const char* data, std::size_t size) = 0;
  // Fails when the data may not have reached the file.
  virtual Status Close() = 0;
};

// Where writing `path` really goes, or why it must not: one walk along its
// links answers both, so that the target written is the one judged.
struct WriteTarget {
  // The final target when `path` is a symbolic link, so that the link stays
  // a link; `path` itself otherwise.
  UserPath target;
  // Why the notes must not be written at `path`, for the user; empty when
  // they may. A link is written through only to a regular file; a link that
  // leads nowhere, or to a pipe or device, and anything but a regular file
  // at `path` itself, are refused, and so is a link of another user in a
  // shared sticky folder (the system refuses to follow those, but a rename
  // into place would not). The Windows program writes as it always has.
  UiText refusal;
};
WriteTarget ResolveWriteTarget(const UserPath& path);
// A new, empty file under a short name of the program's own in `target`'s
// folder, or null when that folder takes no new file.
std::unique_ptr<File> CreateTemporaryBeside(const UserPath& target, UserPath& temporaryPath);
// `target` created, or truncated when it exists, to be written in place.
Result<std::unique_ptr<File>> OpenForOverwrite(const UserPath& target);
// Moves `temporary` over `target`; an existing target's permissions pass to
// the new file where the system has them.
Status ReplaceWith(const UserPath& temporary, const UserPath& target);
void RemoveFile(const UserPath& path);
// Whether the user is told the system's reason of a failed save; the
// Windows program's messages never name one.
bool SaveFailuresNameTheReason();

// The name of attempt `n` at a temporary file: eight characters, so that it
// fits wherever the output's own name does. Platform-neutral.
std::string TemporaryName(unsigned n);
inline constexpr unsigned kTemporaryNameAttempts = 64;

}  // namespace platform::output
