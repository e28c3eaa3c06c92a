// Where a run of the Linux command makes its private scratch folder: the
// system's folder for temporary files, never the program's own (POSIX only).
#pragma once

#include <string>

#include "common/status.h"

namespace platform {

struct TemporaryHome {
  std::string folder;      // ending with "/"
  std::string passedOver;  // TMPDIR's value when it was set but could not be used
  Status why;              // and the system's reason
};

// $TMPDIR when it names a folder the user may write and enter, else /tmp.
TemporaryHome FindTemporaryHome();
// The same for `tmpdir` as TMPDIR's value (null when it is unset).
TemporaryHome FindTemporaryHome(const char* tmpdir);

}  // namespace platform
