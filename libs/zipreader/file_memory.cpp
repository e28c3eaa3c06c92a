// The part of fs::InputFile that reads from memory, the same on every
// platform.
#include <cstring>

#include "zipreader/file_system.h"

namespace zipreader::fs {

std::int64_t InputFile::ReadMemoryAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (offset >= size_) return 0;
  const std::uint64_t left = size_ - offset;
  const std::size_t n = left < count ? static_cast<std::size_t>(left) : count;
  std::memcpy(buffer, memory_ + offset, n);
  return static_cast<std::int64_t>(n);
}

}  // namespace zipreader::fs
