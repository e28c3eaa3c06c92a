#include "notes/char_search.h"

#include <cstring>

#include "platform/platform.h"

CharSearcher::CharSearcher() {
  for (int b = 0; b < 256; ++b) {
    lead_[b] = platform::IsLeadByte(static_cast<unsigned char>(b));
    hasLeadBytes_ = hasLeadBytes_ || lead_[b];
  }
}

bool CharSearcher::IsBoundary(const char* text, std::size_t known, std::size_t pos) const {
  // A byte that is not a lead byte always ends a character, whether it is a
  // single-byte character or a second byte. So the position after the last
  // such byte before `pos` is a boundary, and from there on every byte is a
  // lead byte that takes the next one with it: parity decides.
  std::size_t start = pos;
  while (start > known && lead_[static_cast<unsigned char>(text[start - 1])]) --start;
  return (pos - start) % 2 == 0;
}

std::size_t CharSearcher::Find(std::string_view text, std::string_view sub,
                               std::size_t from) const {
  const std::size_t n = text.size();
  const std::size_t m = sub.size();
  if (m == 0 || from > n || m > n - from) return std::string_view::npos;
  const char* data = text.data();
  const char first = sub[0];
  const std::size_t lastStart = n - m;
  std::size_t known = from;  // a boundary at or before every candidate still to come
  std::size_t pos = from;
  while (pos <= lastStart) {
    const void* hit = std::memchr(data + pos, first, lastStart - pos + 1);
    if (hit == nullptr) break;
    const std::size_t c = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (hasLeadBytes_) {
      if (!IsBoundary(data, known, c)) {
        // `c` is a second byte, so a character starts right after it.
        known = c + 1;
        pos = c + 1;
        continue;
      }
      known = c;
    }
    if (std::memcmp(data + c + 1, sub.data() + 1, m - 1) == 0) return c;
    pos = c + 1;
  }
  return std::string_view::npos;
}
