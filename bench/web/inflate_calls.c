/* The two inflaters the web build can take, as plain exports for
   bench/web/inflaters.js: a whole raw deflate stream into a buffer of its
   inflated size, and its CRC-32 taken, as the ZIP reader checks a part.
   Returns the bytes made, or -1. */
#include <emscripten/emscripten.h>

/* Each alone for its weight: -DWITHOUT_ZLIB, -DWITHOUT_LIBDEFLATE. */
#ifndef WITHOUT_LIBDEFLATE
#include <libdeflate.h>

static struct libdeflate_decompressor* decompressor;

EMSCRIPTEN_KEEPALIVE int inflate_libdeflate(const void* in, int inSize, void* out, int outSize) {
  if (!decompressor) decompressor = libdeflate_alloc_decompressor();
  size_t made = 0;
  if (libdeflate_deflate_decompress(decompressor, in, inSize, out, outSize, &made) !=
      LIBDEFLATE_SUCCESS)
    return -1;
  (void)libdeflate_crc32(0, out, made);  /* each part's check, as the reader makes it */
  return (int)made;
}
#endif

#ifndef WITHOUT_ZLIB
#include <zlib.h>

EMSCRIPTEN_KEEPALIVE int inflate_zlib(const void* in, int inSize, void* out, int outSize) {
  z_stream stream = {0};
  if (inflateInit2(&stream, -15) != Z_OK) return -1;
  stream.next_in = (Bytef*)in;
  stream.avail_in = inSize;
  stream.next_out = out;
  stream.avail_out = outSize;
  const int rc = inflate(&stream, Z_FINISH);
  const int made = (int)stream.total_out;
  inflateEnd(&stream);
  (void)crc32(0, out, made);
  return rc == Z_STREAM_END ? made : -1;
}
#endif
