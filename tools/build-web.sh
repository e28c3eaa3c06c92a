#!/usr/bin/env bash
# Builds the core as WebAssembly with emscripten and writes, below OUT:
#   OUT/page/   the module (orvindalmquessa-core.wasm), its loader
#               (orvindalmquessa-core.js) and reader.js, with the page's files
#   OUT/orvindalmquessa-X.Y.Z.tgz   the Node package (npm pack)
# Usage: bash tools/build-web.sh OUT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
command -v emcmake >/dev/null && command -v ccache >/dev/null || bash "$root/tools/install-deps.sh" web
# Debian's emscripten finds its JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=$root/build-web
# zlib and libdeflate from Debian's sources, into the build folder.
bash "$root/tools/fetch-debian-source.sh" "$build/sources" zlib libdeflate
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF \
  -DORV_COMMAND=OFF -DORV_WEB_SOURCES="$build/sources" "${launcher[@]}" \
  > /dev/null 2> >(grep -v '^configure:' >&2)
cmake --build "$build" -j"$(nproc)" --target orv_web >/dev/null

core=("$build/orvindalmquessa-core.wasm" "$build/orvindalmquessa-core.js" "$root/web/js/reader.js")
mkdir -p "$out/page"
cp "${core[@]}" "$out/page/"
# The page's own files beside them, its English from the module's catalogue.
bash "$root/web/page/install-page.sh" "$out/page"

# The Node package: its own files and the same module, its version the
# program's (0.1 is 0.1.0 to npm).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $version =~ ^[0-9]+\.[0-9]+$ ]] && version=$version.0
package=$build/npm-package
rm -rf "$package"
mkdir -p "$package"
cp "$root"/web/npm/{package.json,index.js,index.mjs,index.d.ts,README.md} "${core[@]}" "$package/"
(cd "$package" && npm pkg set version="$version" && npm pack --silent --pack-destination "$out" >/dev/null)
echo "build-web: $out/page $out/orvindalmquessa-$version.tgz"
