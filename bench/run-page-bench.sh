#!/usr/bin/env bash
# Times the thousand-deck batch (bench/make-batch.js) dropped on the notes
# page in headless chromium, from the moment the page is given the files
# until every deck's notes are on the page (read inside the page: the
# harness's own handing over of the files is printed beside it),
# against the command's `-j 1 -c --format=jsonl` over the same decks, in the
# same run; prints both medians, their ratio (target: the page at most 3x
# the command) and the page's weight, its files before compression (target:
# at most 1 MB). Exits 1 when a target is missed. For scale it prints too
# how long a page takes only to read the decks' bytes through the browser,
# the floor of any page.
#
#   bash bench/run-page-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder with the command (default: build)
#   WEB_OUT    what tools/build-web.sh wrote, the page in WEB_OUT/page
#              (default: build-web/out, built when it has no page)
#   DECK_DIR, BATCH_DIR, BATCH_COUNT, NPM_DIR  as for bench/run-batch-bench.sh
#   RUNS       runs of each (default 3)
# Needs node, Debian's chromium, and the page tests' playwright-core
# (npm ci in tests/web/page, done here when missing).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
web_out=${WEB_OUT:-$repo/build-web/out}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
batch=${BATCH_DIR:-/tmp/orv-batch}
count=${BATCH_COUNT:-1000}
runs=${RUNS:-3}

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa >/dev/null
[ -f "$web_out/page/index.html" ] || bash "$repo/tools/build-web.sh" "$web_out" >&2
[ -d "$repo/tests/web/page/node_modules/playwright-core" ] ||
  (cd "$repo/tests/web/page" && npm ci --no-audit --no-fund >/dev/null)

. "$repo/bench/batch.sh"
make_batch

NODE_PATH="$repo/tests/web/page/node_modules" node "$repo/bench/page-bench.js" \
  "$web_out/page" "$build/orvindalmquessa" "$batch" "$runs"
