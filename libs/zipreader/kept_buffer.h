// The 256 KiB working buffer of an archive being read (the read window's,
// the data copier's), kept by its thread for the next archive once done
// with. A process that reads archive after archive on one thread (the
// Python package on the interpreter's) would otherwise see the allocator
// hand the pages back to the system after each archive, as it trims its
// heap, and fault them in afresh for the next. The Windows builds, which
// read one archive per call, allocate it plainly.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace zipreader {

class KeptBuffer {
 public:
  static constexpr std::size_t kSize = 256 * 1024;

  KeptBuffer() {
#if !defined(_WIN32)
    for (std::unique_ptr<unsigned char[]>& spare : Spares())
      if (spare) {
        data_ = std::move(spare);
        return;
      }
#endif
    data_.reset(new unsigned char[kSize]);
  }
  ~KeptBuffer() {
#if !defined(_WIN32)
    for (std::unique_ptr<unsigned char[]>& spare : Spares())
      if (!spare) {
        spare = std::move(data_);
        return;
      }
#endif
  }
  KeptBuffer(const KeptBuffer&) = delete;
  KeptBuffer& operator=(const KeptBuffer&) = delete;

  unsigned char* get() const { return data_.get(); }

 private:
#if !defined(_WIN32)
  // As many as an archive's reading holds at once: the window and the copier.
  static std::unique_ptr<unsigned char[]> (&Spares())[2] {
    thread_local std::unique_ptr<unsigned char[]> spares[2];
    return spares;
  }
#endif
  std::unique_ptr<unsigned char[]> data_;
};

}  // namespace zipreader
