#include "notes/char_search.h"

#include <algorithm>
#include <cstring>
#include <functional>

std::size_t FindBytes(std::string_view text, std::string_view sub, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = sub.size();
  if (m == 0 || from > n || m > n - from) return std::string_view::npos;
  const char* data = text.data();
  if (m == 1) {
    const void* hit = std::memchr(data + from, sub[0], n - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data)
               : std::string_view::npos;
  }
#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
  // glibc's memmem skips ahead on every mismatch; on prose, where the first
  // byte of a marker is a common letter, it is several times faster than
  // stopping at each occurrence of that byte. The web build's C library
  // (musl's memmem, a two-way search) has one too, and its C++ library no
  // searcher.
  const void* hit = memmem(data + from, n - from, sub.data(), m);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data)
             : std::string_view::npos;
#else
  const auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
  const auto hit =
      std::search(begin, text.end(), std::boyer_moore_horspool_searcher(sub.begin(), sub.end()));
  return hit == text.end() ? std::string_view::npos : static_cast<std::size_t>(hit - text.begin());
#endif
}

CharSearcher::CharSearcher(const platform::CodePage& codePage)
    : hasLeadBytes_(codePage.hasLeadBytes()) {
  for (int b = 0; b < 256; ++b) lead_[b] = codePage.IsLeadByte(static_cast<unsigned char>(b));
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
  // Byte matches in order; the first that starts a character is the answer.
  const char* data = text.data();
  std::size_t known = from;  // a boundary at or before every candidate still to come
  std::size_t pos = from;
  for (;;) {
    const std::size_t c = FindBytes(text, sub, pos);
    if (c == std::string_view::npos || !hasLeadBytes_) return c;
    if (IsBoundary(data, known, c)) return c;
    // `c` is a second byte, so a character starts right after it.
    known = c + 1;
    pos = c + 1;
  }
}
