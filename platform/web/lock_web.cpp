// One module instance has one caller at a time, and no other process shares
// its (empty, in-memory) file system: a lock is always had at once.
#include "platform/file_operations.h"
#include "platform/platform.h"

namespace platform {

std::unique_ptr<ProcessLock> LockExclusively(const UserPath&) {
  return std::make_unique<ProcessLock>();
}

}  // namespace platform
