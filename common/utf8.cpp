/*
 * Finds the first ill-formed sequence by alternating between a skip over ASCII and a loop over
 * multi-byte characters.
 */
#include "common/utf8.h"

namespace utf8 {

std::size_t FirstInvalid(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = begin + text.size();
  const unsigned char* p = begin;
  for (;;) {
    p = SkipAscii(p, end);
    if (p == end) return std::string_view::npos;
    // A run of other characters, as in Japanese text.
    do {
      if (IsPlainThreeByte(p, end)) {
        p += 3;
        // In a do-while, this jumps to the condition, so the end is checked before the next byte
        // is read.
        continue;
      }
      const Sequence sequence = Decode(p, end);
      if (!sequence.valid) return static_cast<std::size_t>(p - begin);
      p += sequence.length;
    } while (p != end && *p >= 0x80);
  }
}

}  // namespace utf8
