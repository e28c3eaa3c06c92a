// Where a run of the command makes its private scratch folder: the system's
// folder for temporary files, never the program's own.
#pragma once

#include <string>

namespace command {

struct TemporaryHome {
  std::string folder;      // ending with "/"
  std::string passedOver;  // TMPDIR's value when it was set but could not be used
  std::string why;         // and the system's reason
};

// $TMPDIR when it names a folder the user may write and enter, else /tmp.
TemporaryHome FindTemporaryHome(const char* tmpdir);

}  // namespace command
