// Scans of text eight bytes at a time for the few bytes that end a run (a
// markup character, one to escape): a word with none of them is passed over
// whole, and the byte loop runs only in the word that holds one.
#pragma once

#include <cstdint>
#include <cstring>

namespace word_scan {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

inline std::uint64_t Load(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Non-zero when a byte of `word` is below `n` (at most 0x80): such a byte
// borrows into its top bit, which was clear. Bytes from 0x80 up never count.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned n) {
  return (word - kLowBits * n) & ~word & kHighBits;
}

// Non-zero when a byte of `word` is `c` (below 0x80).
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
  return BytesBelow(word ^ (kLowBits * c), 1);
}

}  // namespace word_scan
