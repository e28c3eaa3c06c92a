/*
 * Wraps a libdeflate decompressor that is reused from entry to entry, or, in builds without the
 * library, supplies a factory that returns null.
 */
#include "zipreader/whole_inflater.h"

#ifdef ORV_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace zipreader {

#ifdef ORV_HAVE_LIBDEFLATE
namespace {

class LibdeflateInflater : public WholeInflater {
 public:
  // Takes ownership of the decompressor; copying is deleted because two owners would free it
  // twice.
  explicit LibdeflateInflater(libdeflate_decompressor* decompressor)
      : decompressor_(decompressor) {}
  ~LibdeflateInflater() override { libdeflate_free_decompressor(decompressor_); }
  LibdeflateInflater(const LibdeflateInflater&) = delete;
  LibdeflateInflater& operator=(const LibdeflateInflater&) = delete;

  bool Inflate(const unsigned char* input, std::size_t size, std::string& out,
               std::uint32_t crc) override {
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        decompressor_, input, size, out.data(), out.size(), &produced);
    // Because `produced` is passed, libdeflate also reports success for output shorter than the
    // buffer, so the size is compared separately. The checksum comes last, once the whole buffer
    // is known to be filled.
    return result == LIBDEFLATE_SUCCESS && produced == out.size() &&
           libdeflate_crc32(0, out.data(), out.size()) == crc;
  }

  std::uint32_t Crc32(std::uint32_t crc, const unsigned char* data, std::size_t size) override {
    return libdeflate_crc32(crc, data, size);
  }

 private:
  libdeflate_decompressor* decompressor_;
};

}  // namespace

std::unique_ptr<WholeInflater> MakeWholeInflater() {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  if (decompressor == nullptr) return nullptr;
  return std::make_unique<LibdeflateInflater>(decompressor);
}
#else
std::unique_ptr<WholeInflater> MakeWholeInflater() { return nullptr; }
#endif

}  // namespace zipreader
