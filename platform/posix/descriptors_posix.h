// Plain reads and writes on open descriptors, shared by the platform's file
// operations and the standard streams. POSIX only.
#pragma once

#include <string_view>

#include "common/status.h"

namespace platform::posix {

// Writes `bytes` whole to `fd`, going on after a signal's interruption; the
// system's reason when it cannot (EPIPE when nobody reads a pipe any more).
Status WriteAll(int fd, std::string_view bytes);

}  // namespace platform::posix
