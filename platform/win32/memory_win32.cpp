#include "platform/platform.h"

namespace platform {

// Large pages on Windows need a privilege that users do not have.
void AdviseLargeBuffer(void*, std::size_t) {}

}  // namespace platform
