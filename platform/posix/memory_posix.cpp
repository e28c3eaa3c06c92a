#include <sys/mman.h>

#include <cstdint>

#include "platform/platform.h"

namespace platform {

void AdviseLargeBuffer(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages inside the buffer can be advised.
  constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
  const std::uintptr_t begin =
      (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace platform
