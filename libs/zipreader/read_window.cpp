#include "zipreader/read_window.h"

namespace zipreader {

const unsigned char* ReadWindow::View(std::uint64_t offset, std::size_t count, std::size_t& got) {
  const bool inside = held_ && offset >= start_ && offset - start_ <= filled_ &&
                      (filled_ - (offset - start_) >= count || filled_ < kSize);
  if (!inside) {
    // A short read means the file ends inside the buffer, so the bytes it
    // holds are all there are from `start_` on.
    held_ = false;
    const std::int64_t n = file_.ReadAt(offset, buffer_.get(), kSize);
    if (n < 0) return nullptr;
    held_ = true;
    start_ = offset;
    filled_ = static_cast<std::size_t>(n);
  }
  const std::size_t at = static_cast<std::size_t>(offset - start_);
  got = filled_ - at < count ? filled_ - at : count;
  return buffer_.get() + at;
}

}  // namespace zipreader
