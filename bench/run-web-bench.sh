#!/usr/bin/env bash
# Times the npm package (the core as WebAssembly, in Node) over the
# thousand-deck batch (bench/make-batch.js) against the command, in the same
# hyperfine runs:
#
#   command-j1   orvindalmquessa -j 1 -c --format=jsonl -r over the batch
#   npm-jsonl    node bench/web_read.js: notesFile(…, {format: 'jsonl'})
#                per deck, written out: the command's bytes, its work
#   npm-read     the same through read(): the records as JavaScript objects,
#                the package's own API
#
# Prints each against command-j1; target: npm-read at most 2x (exit 1 when
# missed), npm-jsonl's ratio beside it. Also the page's weight: the module,
# its loader and reader.js.
#
#   bash bench/run-web-bench.sh
#
# Environment: BUILD_DIR (the command's Release build, default build-bench),
# WEB_OUT (tools/build-web.sh's output, default build-web/out, built when
# missing), DECK_DIR, BATCH_DIR, BATCH_COUNT, NPM_DIR, RUNS, ROUNDS as in
# bench/run-batch-bench.sh; WORK_DIR (default /tmp/orv-web-bench).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
web=${WEB_OUT:-$repo/build-web/out}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
batch=${BATCH_DIR:-/tmp/orv-batch}
count=${BATCH_COUNT:-1000}
work=${WORK_DIR:-/tmp/orv-web-bench}
runs=${RUNS:-3}
rounds=${ROUNDS:-2}

command -v hyperfine >/dev/null || { echo "missing: hyperfine" >&2; exit 2; }

echo "== building Release in $build" >&2
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa >/dev/null
if ! ls "$web"/orvindalmquessa-*.tgz >/dev/null 2>&1; then
  echo "== building the web build into $web" >&2
  bash "$repo/tools/build-web.sh" "$web" >&2
fi

. "$repo/bench/batch.sh"
make_batch

# The package as a user installs it.
rm -rf "$work"
mkdir -p "$work/ours" "$work/app"
cp "$build/orvindalmquessa" "$work/ours/"
(cd "$work/app" && npm install --offline --no-audit --no-fund --silent "$web"/orvindalmquessa-*.tgz)
package="$work/app/node_modules/orvindalmquessa"
reader="node '$repo/bench/web_read.js' '$package' ."

# The same records, or the numbers mean nothing.
cd "$batch"
"$work/ours/orvindalmquessa" -j 1 -c --format=jsonl -r . >"$work/command.jsonl" 2>/dev/null || true
for how in jsonl records; do
  cmp "$work/command.jsonl" <(node "$repo/bench/web_read.js" "$package" . $how 2>/dev/null) ||
    { echo "run-web-bench: the package's records ($how) differ from the command's" >&2; exit 1; }
done

rounds_json=()
for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds" >&2
  hyperfine --runs "$runs" --warmup 1 --style basic --export-json "$work/web-$round.json" \
    -n command-j1 "'$work/ours/orvindalmquessa' -j 1 -c --format=jsonl -r . >/dev/null 2>&1" \
    -n npm-jsonl "$reader jsonl >/dev/null 2>&1" \
    -n npm-read "$reader read >/dev/null 2>&1" </dev/null >&2
  rounds_json+=("$work/web-$round.json")
done

python3 - "$count" "$web/page" "${rounds_json[@]}" <<'PY'
import gzip, json, os, statistics, sys
count, page, files = sys.argv[1], sys.argv[2], sys.argv[3:]
times = {}
for f in files:
    for r in json.load(open(f))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
med = {c: statistics.median(t) for c, t in times.items()}
base = med["command-j1"]
print(f"\n{count} small decks, one thread; medians of {len(times['command-j1'])} runs each")
print(f"{'form':<12}{'median s':>9}{'ms/deck':>9}{'of command':>12}")
for c, m in med.items():
    print(f"{c:<12}{m:>9.3f}{m / int(count) * 1000:>9.3f}{m / base:>11.2f}x")
print("\npage weight (bytes, and gzipped):")
for name in ("orvindalmquessa-core.wasm", "orvindalmquessa-core.js", "reader.js"):
    data = open(os.path.join(page, name), "rb").read()
    print(f"  {name:<28}{len(data):>9}{len(gzip.compress(data, 9)):>9}")
ratio = med["npm-read"] / base
ok = ratio <= 2.0
print(f"\nnpm-read / command-j1 = {ratio:.2f}x (target at most 2x): {'met' if ok else 'MISSED'}")
print(f"npm-jsonl / command-j1 = {med['npm-jsonl'] / base:.2f}x")
sys.exit(0 if ok else 1)
PY
