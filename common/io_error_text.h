// The run-time library's texts for input/output errors. Each platform maps
// its own error codes onto these kinds.
#pragma once

#include "common/ui_text.h"

enum class IoErrorKind {
  kFileNotFound,      // 2
  kInvalidFileName,   // 3
  kTooManyOpenFiles,  // 4
  kAccessDenied,      // 5
  kDiskFull,          // 101
  kOther,             // any other: the system's own number is shown
};

UiText IoErrorText(IoErrorKind kind, long systemCode);
