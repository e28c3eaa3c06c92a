#include "common/utf8.h"

namespace utf8 {

std::size_t FirstInvalid(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = begin + text.size();
  const unsigned char* p = begin;
  for (;;) {
    p = SkipAscii(p, end);
    if (p == end) return std::string_view::npos;
    // A run of other characters, as in Japanese text. Most take three
    // bytes with a lead of E1 to EC, EE or EF, which puts no limit on the
    // second byte beyond a continuation byte's: those pass without decoding.
    do {
      if (end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
          ((p[0] >= 0xE1 && p[0] <= 0xEC) || p[0] == 0xEE || p[0] == 0xEF)) {
        p += 3;
        continue;
      }
      const Sequence sequence = Decode(p, end);
      if (!sequence.valid) return static_cast<std::size_t>(p - begin);
      p += sequence.length;
    } while (p != end && *p >= 0x80);
  }
}

}  // namespace utf8
