#!/usr/bin/env bash
# Measures the inflaters the web build could take (why web/cmake/inflaters.cmake
# builds libdeflate and zlib) over the parts the notes of the thousand-deck
# batch need: libdeflate and zlib as WebAssembly, from the same Debian
# sources the build fetches; fflate, a JavaScript inflater from npm (its
# version pinned in bench/web/package-lock.json); Node's native zlib as the
# floor. Also the weight each adds to the page.
#
#   bash bench/run-web-inflaters.sh
#
# Environment: BATCH_DIR (default /tmp/orv-batch, made by bench/run-web-bench.sh),
# WORK_DIR (default /tmp/orv-web-inflaters).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
batch=${BATCH_DIR:-/tmp/orv-batch}
work=${WORK_DIR:-/tmp/orv-web-inflaters}
[ -d "$batch" ] || { echo "no batch in $batch (bench/run-web-bench.sh makes it)" >&2; exit 2; }
export NODE_PATH=/usr/share/nodejs

sources=$repo/build-web/sources
bash "$repo/tools/fetch-debian-source.sh" "$sources" zlib libdeflate
rm -rf "$work"
mkdir -p "$work"
cp "$repo/bench/web/package.json" "$repo/bench/web/package-lock.json" "$repo/bench/web/inflaters.js" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --silent)
z=$sources/zlib
emcc -O3 -w -sMODULARIZE=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node \
  -sEXPORTED_FUNCTIONS=_malloc,_inflate_libdeflate,_inflate_zlib -sEXPORTED_RUNTIME_METHODS=HEAPU8 \
  -I"$z" -I"$sources/libdeflate" "$repo/bench/web/inflate_calls.c" \
  "$sources"/libdeflate/lib/{deflate_decompress,utils,crc32}.c \
  "$z"/{adler32,crc32,inffast,inflate,inftrees,zutil}.c -o "$work/inflate_calls.js"
node "$work/inflaters.js" "$work/inflate_calls.js" "$batch"

# Each inflater's weight in a page: its code alone, as shipped (gzipped).
weigh() { printf '  %-20s%9d bytes, %7d gzipped\n' "$1" "$(wc -c <"$2")" "$(gzip -9c "$2" | wc -c)"; }
echo "weight:"
emcc -O3 -w --no-entry -DWITHOUT_ZLIB -sEXPORTED_FUNCTIONS=_inflate_libdeflate \
  -I"$sources/libdeflate" "$repo/bench/web/inflate_calls.c" \
  "$sources"/libdeflate/lib/{deflate_decompress,utils,crc32}.c -o "$work/libdeflate.wasm"
weigh "libdeflate (wasm)" "$work/libdeflate.wasm"
emcc -O3 -w --no-entry -DWITHOUT_LIBDEFLATE -sEXPORTED_FUNCTIONS=_inflate_zlib \
  -I"$z" "$repo/bench/web/inflate_calls.c" "$z"/{adler32,crc32,inffast,inflate,inftrees,zutil}.c \
  -o "$work/zlib.wasm"
weigh "zlib (wasm)" "$work/zlib.wasm"
weigh "fflate (js, whole)" "$work/node_modules/fflate/umd/index.js"
