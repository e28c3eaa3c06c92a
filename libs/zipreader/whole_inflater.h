// A faster inflater for an entry read whole into memory, where the build
// has one (libdeflate). Only the reader of single parts makes one, so that
// the archiver libraries, which extract through zlib alone, never link it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zipreader {

class WholeInflater {
 public:
  virtual ~WholeInflater() = default;
  // Inflates `input` into `out`, which holds exactly the declared size; true
  // only when the data inflates to exactly that size with that CRC-32.
  virtual bool Inflate(const unsigned char* input, std::size_t size, std::string& out,
                       std::uint32_t crc) = 0;
  // The CRC-32 `crc` continued over `size` bytes at `data`, as zlib's crc32.
  virtual std::uint32_t Crc32(std::uint32_t crc, const unsigned char* data, std::size_t size) = 0;
};

// Null where the build has no faster inflater, or it cannot be made.
std::unique_ptr<WholeInflater> MakeWholeInflater();

}  // namespace zipreader
