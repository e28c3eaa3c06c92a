// Reads of an archive through one fixed buffer. Local headers and the data of
// small entries lie next to each other, so a pass over the entries in order
// is served by one system call per buffer of the archive instead of one or
// two per entry; a large entry is read a buffer at a time as before. A read
// that jumps far ahead of the last one (to the next local header past a
// picture that is not wanted) asks for little, and reads grow back to the
// whole buffer as the views go on from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "zipreader/file_system.h"
#include "zipreader/kept_buffer.h"

namespace zipreader {

class ReadWindow {
 public:
  static constexpr std::size_t kSize = KeptBuffer::kSize;
  // A local header with its name, or a few small entries.
  static constexpr std::size_t kFirstRead = 16 * 1024;

  explicit ReadWindow(fs::InputFile& file) : file_(file) {}

  // The bytes at [offset, offset + count), count <= kSize, valid until the
  // next call. `got` is how many there are: fewer only at the end of the
  // file. Null when the read fails (the system's error is left in place).
  const unsigned char* View(std::uint64_t offset, std::size_t count, std::size_t& got);

  // The buffer, free for other reads; what the window held is forgotten.
  unsigned char* Scratch() {
    held_ = false;
    return buffer_.get();
  }

  fs::InputFile& file() { return file_; }

 private:
  fs::InputFile& file_;
  KeptBuffer buffer_;
  std::uint64_t start_ = 0;  // file offset of buffer_[0]
  std::size_t filled_ = 0;   // valid bytes from there
  std::size_t asked_ = 0;    // bytes the read asked for: more than filled_ at the end of the file
  bool held_ = false;        // whether start_ and filled_ describe the buffer
};

}  // namespace zipreader
