// The program's one reading and writing of UTF-8: a validating decoder of
// one sequence at a time, a fast skip over runs of ASCII, the bulk of any
// XML part, and the encoder of one code point.
// Inline, as every text the program reads passes through it byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace utf8 {

// The sequence at some offset of a text.
struct Sequence {
  char32_t codePoint = 0;  // when valid
  // Bytes of the sequence when valid; otherwise those of its longest start
  // that some well-formed sequence has (at least 1), which a reader
  // replaces as one character.
  std::size_t length = 1;
  bool valid = false;
};

// How many bytes a sequence starting with `lead` has, by its top bits
// alone: 1 for ASCII, 2 to 4 for 0xC0 to 0xF7; 0 for a continuation byte
// and for 0xF8 to 0xFF, which start none.
constexpr std::size_t LengthByLead(unsigned char lead) {
  return lead < 0x80   ? 1
         : lead < 0xC0 ? 0
         : lead < 0xE0 ? 2
         : lead < 0xF0 ? 3
         : lead < 0xF8 ? 4
                       : 0;
}

// The bits a sequence of `length` bytes carries, whatever the top bits of
// its continuation bytes hold: the lead byte's own bits, then the low six
// bits of each of `following`'s `length - 1` bytes. For readers that take
// ill-formed sequences by their lead byte as the Windows program does.
constexpr char32_t ValueByLead(unsigned char lead, std::size_t length,
                               const unsigned char* following) {
  char32_t value = length <= 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (following[k - 1] & 0x3Fu);
  return value;
}

// Decodes the sequence at `p` (before `end`). Well-formed means the
// shortest form of a code point up to U+10FFFF that is no surrogate, whole
// before `end`; a zero byte is ASCII like any other.
inline Sequence Decode(const unsigned char* p, const unsigned char* end) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) return {b0, 1, true};
  const auto available = static_cast<std::size_t>(end - p);
  const auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
  if (b0 < 0xC2) return {};  // a continuation byte, or the lead of an overlong pair
  if (b0 < 0xE0) {
    if (available < 2 || !continuation(p[1])) return {};
    return {((b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu), 2, true};
  }
  // The second byte's range shuts out overlong forms, surrogates and what
  // lies past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (b0 < 0xF0) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 < 0xF5) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (available < 2 || p[1] < low || p[1] > high) return {};
  if (available < 3 || !continuation(p[2])) return {0, 2, false};
  if (length == 3) return {((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), 3, true};
  if (available < 4 || !continuation(p[3])) return {0, 3, false};
  return {((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu), 4,
          true};
}

inline Sequence Decode(std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return Decode(bytes + at, bytes + text.size());
}

// Writes `c` (at most U+10FFFF, no surrogate) at `out`, which has room for
// four bytes; the end of what it wrote.
inline char* Encode(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Appends `c` (as Encode takes it) to `out`.
inline void Append(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(Encode(c, bytes) - bytes));
}

namespace detail {
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
constexpr std::uint64_t kLowBits = 0x0101010101010101u;
inline std::uint64_t Word(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
}  // namespace detail

// The end of the run of ASCII bytes from `p` on (at most `end`), sixteen
// and then eight at a time while they fit: markup and English text pass in
// long runs.
inline const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
  while (end - p >= 16 && ((detail::Word(p) | detail::Word(p + 8)) & detail::kHighBits) == 0)
    p += 16;
  if (end - p >= 8 && (detail::Word(p) & detail::kHighBits) == 0) p += 8;
  while (p < end && *p < 0x80) ++p;
  return p;
}

// The same for a run without zero bytes, for conversions that end at the
// first one.
inline const unsigned char* SkipNonZeroAscii(const unsigned char* p, const unsigned char* end) {
  while (end - p >= 8) {
    const std::uint64_t word = detail::Word(p);
    // With every top bit clear, a zero byte is what borrows into its top bit.
    if (((word | (word - detail::kLowBits)) & detail::kHighBits) != 0) break;
    p += 8;
  }
  while (p < end && *p != 0 && *p < 0x80) ++p;
  return p;
}

// Whether the bytes at `p` (before `end`) are a three-byte sequence with a
// lead of E1 to EC, EE or EF: the form of most CJK characters, which puts no
// limit on its second byte beyond a continuation byte's, so that it is
// well-formed without decoding.
inline bool IsPlainThreeByte(const unsigned char* p, const unsigned char* end) {
  const unsigned lead = p[0];
  return (lead - 0xE1u <= 0xECu - 0xE1u || lead - 0xEEu <= 1u) && end - p >= 3 &&
         (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80;
}

// The offset of the first byte of `text` that starts no well-formed
// sequence, or npos when all of it is well-formed UTF-8.
std::size_t FirstInvalid(std::string_view text);

inline bool IsValid(std::string_view text) { return FirstInvalid(text) == std::string_view::npos; }

}  // namespace utf8
