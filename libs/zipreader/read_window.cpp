#include "zipreader/read_window.h"

#include <algorithm>

namespace zipreader {

const unsigned char* ReadWindow::View(std::uint64_t offset, std::size_t count, std::size_t& got) {
  const bool inside = held_ && offset >= start_ && offset - start_ <= filled_ &&
                      (filled_ - (offset - start_) >= count || filled_ < asked_);
  if (!inside) {
    // Going on within a read's length of the last one, the read doubles;
    // after a jump it starts small, so that a pass over the headers alone
    // does not copy the data between them.
    const bool onward = held_ && offset >= start_ && offset - start_ <= filled_ + asked_;
    const std::size_t ask = std::min(kSize, std::max(count, onward ? 2 * asked_ : kFirstRead));
    // A short read means the file ends inside the buffer, so the bytes it
    // holds are all there are from `start_` on.
    held_ = false;
    const std::int64_t n = file_.ReadAt(offset, buffer_.get(), ask);
    if (n < 0) return nullptr;
    held_ = true;
    start_ = offset;
    filled_ = static_cast<std::size_t>(n);
    asked_ = ask;
  }
  const std::size_t at = static_cast<std::size_t>(offset - start_);
  got = filled_ - at < count ? filled_ - at : count;
  return buffer_.get() + at;
}

}  // namespace zipreader
