// The system's reasons that the Linux command names in messages of its own
// or tells apart, so that it needs no system header for them (POSIX only).
#pragma once

#include <string>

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

// The system's text for error number `code` in English, whatever the
// process's locale: for a host inside another program (the Python
// package), whose locale is that program's.
std::string EnglishReason(int code);

}  // namespace platform
