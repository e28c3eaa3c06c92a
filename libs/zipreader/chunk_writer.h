// Checks and writes a large entry's bytes buffer by buffer: on a thread of
// its own where the platform build has threads, so that the next buffer is
// inflated while the last one is summed and goes to disk, and at once
// elsewhere. Buffers are written in the order they are handed over.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <memory>
#include <string>

#include "zipreader/file_system.h"

namespace zipreader {

class ChunkWriter {
 public:
  static constexpr std::size_t kBufferSize = 256 * 1024;

  ChunkWriter();
  ~ChunkWriter();  // waits for the buffers in hand
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  // Starts an entry whose bytes go to `file`.
  void Begin(fs::OutputFile& file);
  // A buffer of kBufferSize bytes to fill; waits until one is free.
  unsigned char* NextBuffer();
  // Hands over the first `count` bytes of the buffer NextBuffer gave last.
  // False once a write has failed: nothing more is written then.
  bool Hand(std::size_t count);
  // Waits for the buffers handed over. `crc` is the CRC-32 of their bytes;
  // false when a write failed, with the system's error text in `error`.
  bool End(uLong& crc, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zipreader
