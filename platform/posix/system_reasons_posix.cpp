#include "platform/system_reasons.h"

#include <locale.h>
#include <string.h>

#include <cerrno>

namespace platform {

Status IsAFolder() { return Status::Error(EISDIR); }

Status NotAFolder() { return Status::Error(ENOTDIR); }

bool IsInterrupted(const Status& status) { return status.code() == EINTR; }

bool IsBrokenPipe(const Status& status) { return status.code() == EPIPE; }

std::string EnglishReason(int code) {
  // A locale object of its own, made once: the process's stays untouched.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (c == locale_t{}) return "error " + std::to_string(code);
  return strerror_l(code, c);
}

}  // namespace platform
