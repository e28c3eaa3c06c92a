// The system's reasons that the Linux command names in messages of its own
// or tells apart, so that it needs no system header for them (POSIX only).
#pragma once

#include "common/status.h"

namespace platform {

// A folder where a file was wanted (EISDIR).
Status IsAFolder();
// Something else where a folder was wanted (ENOTDIR).
Status NotAFolder();

// Whether `status` is the reason a wait gives when a signal ended it (EINTR).
bool IsInterrupted(const Status& status);
// Whether `status` says that nobody reads the pipe any more (EPIPE).
bool IsBrokenPipe(const Status& status);

}  // namespace platform
