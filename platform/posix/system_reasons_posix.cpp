#include "platform/system_reasons.h"

#include <cerrno>

namespace platform {

Status IsAFolder() { return Status::Error(EISDIR); }

Status NotAFolder() { return Status::Error(ENOTDIR); }

bool IsInterrupted(const Status& status) { return status.code() == EINTR; }

bool IsBrokenPipe(const Status& status) { return status.code() == EPIPE; }

}  // namespace platform
