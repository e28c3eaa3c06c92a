#!/usr/bin/env bash
# Times the Python package over the thousand-deck batch (bench/make-batch.js)
# against the command and a plain Python reader, in the same hyperfine runs:
#
#   command-j1   orvindalmquessa -j 1 -c --format=jsonl over the batch
#   peer-python  bench/peer_notes_reader.py
#   py-1         orvindalmquessa.read on each path, one thread (bench/python_read.py)
#   py-2         the same in a pool of 2 threads
#   py-bytes     read on each deck's bytes, read into bytes first, one thread
#
# Targets (ratios of medians, exit 1 when one is missed): py-1 at most 1.2x
# command-j1 and at most 0.4x peer-python, py-2 at most 0.65x py-1; py-bytes
# against py-1 is shown.
#
#   bash bench/python_bench.sh
#
# Environment: BUILD_DIR (a Release build with -DORV_PYTHON=ON; default
# build-bench-python, configured here when missing), BATCH_DIR, DECK_DIR,
# NPM_DIR, BATCH_COUNT, RUNS, ROUNDS as in bench/run-batch-bench.sh.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench-python}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
batch=${BATCH_DIR:-/tmp/orv-batch}
count=${BATCH_COUNT:-1000}
runs=${RUNS:-5}
rounds=${ROUNDS:-2}
python=/usr/bin/python3

echo "== building Release with the Python package in $build" >&2
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF \
    -DORV_PYTHON=ON >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa orv_python >/dev/null

. "$repo/bench/batch.sh"
make_batch

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH="$build/python"
reader="'$python' '$repo/bench/python_read.py' ."
commands=(
  -n command-j1 "'$build/orvindalmquessa' -j 1 -c --format=jsonl -r . >/dev/null"
  -n peer-python "'$python' '$repo/bench/peer_notes_reader.py' . >/dev/null"
  -n py-1 "$reader >/dev/null"
  -n py-2 "$reader --threads 2 >/dev/null"
  -n py-bytes "$reader --bytes >/dev/null"
)
cd "$batch"
files=()
for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds" >&2
  hyperfine --runs "$runs" --warmup 1 --style basic --export-json "$work/$round.json" \
    "${commands[@]}" </dev/null >&2
  files+=("$work/$round.json")
done

"$python" - "$count" "$(nproc)" "${files[@]}" <<'PY'
import json, statistics, sys
count, cores, files = sys.argv[1], sys.argv[2], sys.argv[3:]
times = {}
for f in files:
    for r in json.load(open(f))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
med = {c: statistics.median(t) for c, t in times.items()}
print(f"\n{count} small decks, {cores} cores; medians of {len(times['py-1'])} runs each")
for c in times:
    print(f"{c:<12}{med[c]:>9.3f} s{med[c] * 1000 / int(count):>8.3f} ms/deck")
targets = [("py-1", "command-j1", 1.2), ("py-1", "peer-python", 0.4), ("py-2", "py-1", 0.65),
           ("py-bytes", "py-1", None)]
print(f"\n{'ratio':<26}{'':>7}{'limit':>7}")
missed = False
for form, base, limit in targets:
    ratio = med[form] / med[base]
    ok = limit is None or ratio <= limit
    missed |= not ok
    shown = f"{limit:>7.2f}  {'yes' if ok else 'NO'}" if limit else ""
    print(f"{form + ' vs ' + base:<26}{ratio:>7.3f}{shown}")
sys.exit(1 if missed else 0)
PY
