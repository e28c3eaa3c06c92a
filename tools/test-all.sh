#!/usr/bin/env bash
# Checks the format, then builds and runs every test: the unit and end-to-end tests, the same again
# under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded run of each
# fuzzer (FUZZ_SECONDS each, default 60), and the Windows build under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}
bash "$root/tools/install-deps.sh" all

# A machine that runs no 32-bit code tests the shipped 32-bit build in an
# emulated 32-bit PC. Its image (built once, then cached) takes long to
# build, mostly on one core and the network: it is built while the stages
# below run, and the Windows stage waits for it.
image_build=""
if [ "${ORV_WINE_VM:-1}" != 0 ] && [ -z "${ORV_WINE_BITS:-}" ] &&
   ! bash "$root/tests/win32/machine-runs-32-bit.sh" &&
   [ ! -f "$(bash "$root/tests/win32/vm/build-image.sh" --print-dir)/ready" ]; then
  mkdir -p "$root/build-win32"
  image_log=$root/build-win32/vm-image.log
  echo "== Building the emulated PC's image in the background (log: $image_log)"
  # In a process group of its own, so that a run that stops early ends it whole.
  setsid bash "$root/tests/win32/vm/build-image.sh" >"$image_log" 2>&1 &
  image_build=$!
  trap '[ -z "$image_build" ] || kill -- "-$image_build" 2>/dev/null' EXIT
fi

echo "== Format (clang-format with .clang-format)"
# Every C++ file of the tree as clang-format writes it; the files to mend are named.
(cd "$root" && find . \( -path './build*' -o -path './.git' \) -prune -o \
   \( -name '*.cpp' -o -name '*.h' \) -print0 |
   xargs -0 clang-format --dry-run --Werror) || {
  echo "run clang-format -i on the files above"; exit 1; }

echo "== Release build and tests"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" -j"$jobs" --output-on-failure

echo "== WebAssembly: the core built with emscripten, its reader and the npm package"
bash "$root/tools/build-web.sh" "$root/build-web/out"
# Compared with the Release stage's command; the page's own tests are a
# stage of their own.
ORV_WEB_OUT="$root/build-web/out" ORV_COMMAND_PATH="$root/build/orvindalmquessa" \
  node --test "$root"/tests/web/*.test.js

echo "== The notes page in headless chromium"
# The page that stage built, against the Release stage's command; the
# screenshot goes to build-web/out/page-screenshot.png.
bash "$root/tests/web/page/run-page-tests.sh" "$root/build-web/out" "$root/build"

echo "== Debian package, checked by lintian"
(cd "$root/build" && cpack -G DEB >/dev/null)
# Errors and warnings fail the run. The package has no maintainer scripts:
# its archiver libraries are private ones, which need no ldconfig.
lintian --fail-on error,warning "$root"/build/orvindalmquessa_*.deb

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j"$jobs" --output-on-failure

echo "== Fuzzers, ${fuzz_seconds}s each"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORV_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs"
for fuzzer in "$root"/build-fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  log="$root/build-fuzz/$name.log"
  dict=()
  [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
  if ! (cd "$root/build-fuzz" && "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 \
          -rss_limit_mb=2048 "${dict[@]}" "$corpus" >"$log" 2>&1); then
    tail -n 60 "$log"
    echo "fuzzer $name failed; the input is in $root/build-fuzz"
    exit 1
  fi
  echo "-- $name: $(grep -E '^Done' "$log" | tail -n 1)"
done

echo "== Windows build under Wine"
if [ -n "$image_build" ]; then
  # The Wine tests build the image themselves when this build failed.
  wait "$image_build" || true
  image_build=""
  grep '^vm-image:' "$image_log" || true
fi
bash "$root/tests/win32/run-wine-tests.sh"
