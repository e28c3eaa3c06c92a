#!/usr/bin/env bash
# Times a thousand small decks (5 to 60 slides, every seventh with pictures;
# bench/make-batch.js) in one run of the program, reading them in place,
# against what else could be done with them, all in the same hyperfine runs:
#
#   cat          every deck into /dev/null: the floor of reading them at all
#   unzip-loop   a shell loop of unzip -qo and rm -rf over the same decks
#   peer-python  bench/peer_notes_reader.py, a plain Python reader of the
#                parts the notes need, which cleans and writes nothing
#   stdout       the program with -c into /dev/null (default -j: the cores)
#   files        the program writing each deck's notes file (default -j)
#   j1, j2       the same with -j 1 and -j 2
#   jsonl        the same with --format=jsonl
#   xargs-P2     single runs of the program, two at a time, one per deck
#   base-files, base-j2   the same through BASELINE_DIR's program, if given
#
# Targets (ratios of medians, exit 1 when one is missed): stdout and files
# at most 0.05x unzip-loop and at most 0.5x peer-python, j2 at most 0.6x j1,
# jsonl at most 1.5x files.
#
#   bash bench/run-batch-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   BASELINE_DIR  a folder holding another build's orvindalmquessa (and its
#              libraries), timed in the same runs
#   DECK_DIR   where the benchmark decks are, text500.pptx among them
#              (default: /tmp/orv-bench-decks)
#   BATCH_DIR  the thousand-deck batch (default: /tmp/orv-batch; made from
#              text500 when missing, with the jszip in NPM_DIR, default /tmp/npmt)
#   BATCH_COUNT  decks in a batch made here (default 1000)
#   WORK_DIR   program copies and the unzip loop's folder (default: /tmp/orv-batch-bench)
#   RUNS       runs per command and round (default 3)
#   ROUNDS     hyperfine rounds (default 2); medians are over all their runs
#   PEER_PYTHON  the Python that runs the peer (default: python3 on PATH,
#              resolved past any version manager's shim, so that the shim's
#              own start is not timed)
# Needs hyperfine, unzip, python3, and node with jszip to make the batch.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
baseline=${BASELINE_DIR:-}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
batch=${BATCH_DIR:-/tmp/orv-batch}
count=${BATCH_COUNT:-1000}
work=${WORK_DIR:-/tmp/orv-batch-bench}
runs=${RUNS:-3}
rounds=${ROUNDS:-2}

for tool in hyperfine unzip python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done
peer_python=${PEER_PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}

echo "== building Release in $build" >&2
# A build folder that exists keeps its own settings.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa >/dev/null

. "$repo/bench/batch.sh"
make_batch

rm -rf "$work"
mkdir -p "$work/ours"
cp "$build/orvindalmquessa" "$work/ours/"
prog="'$work/ours/orvindalmquessa'"
commands=(
  -n cat "find . -name '*.pptx' -print0 | xargs -0 cat >/dev/null"
  -n unzip-loop "find . -name '*.pptx' | while read -r f; do unzip -qo \"\$f\" -d '$work/x' && rm -rf '$work/x'; done"
  -n peer-python "'$peer_python' '$repo/bench/peer_notes_reader.py' . >/dev/null"
  -n stdout "$prog -c -r . >/dev/null"
  -n files "$prog -f -r ."
  -n j1 "$prog -j 1 -f -r ."
  -n j2 "$prog -j 2 -f -r ."
  -n jsonl "$prog --format=jsonl -f -r ."
  -n xargs-P2 "find . -name '*.pptx' -print0 | xargs -0 -P2 -n1 $prog -f"
)
if [ -n "$baseline" ]; then
  mkdir -p "$work/base"
  cp "$baseline/orvindalmquessa" "$work/base/"
  # With both libraries beside it, as installed.
  cp "$baseline/7-zip32.dll" "$baseline/UNZIP32.DLL" "$work/base/" 2>/dev/null || true
  commands+=(-n base-files "'$work/base/orvindalmquessa' -f -r ."
             -n base-j2 "'$work/base/orvindalmquessa' -j 2 -f -r .")
fi

cd "$batch"
clean="find . \\( -name '*.txt' -o -name '*.jsonl' \\) -delete; rm -rf '$work/x'"
eval "$clean"
rounds_json=()
for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds" >&2
  hyperfine --runs "$runs" --warmup 1 --style basic --prepare "$clean" \
    --export-json "$work/batch-$round.json" "${commands[@]}" </dev/null >&2
  rounds_json+=("$work/batch-$round.json")
done
eval "$clean"

python3 - "$count" "$(nproc)" "${rounds_json[@]}" <<'PY'
import json, statistics, sys
count, cores, files = sys.argv[1], sys.argv[2], sys.argv[3:]
times, cpu = {}, {}
for f in files:
    for r in json.load(open(f))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
        cpu.setdefault(r["command"], []).append(r["user"] + r["system"])
med = {c: statistics.median(t) for c, t in times.items()}
targets = [("stdout", "unzip-loop", 0.05), ("files", "unzip-loop", 0.05),
           ("stdout", "peer-python", 0.5), ("files", "peer-python", 0.5),
           ("j2", "j1", 0.6), ("jsonl", "files", 1.5)]
print(f"\n{count} small decks, {cores} cores; medians of {len(times['cat'])} runs each")
print(f"{'form':<12}{'median s':>9}{'cpu s':>8}{'ms/deck':>9}{'of cat':>8}")
for c in times:
    print(f"{c:<12}{med[c]:>9.3f}{statistics.mean(cpu[c]):>8.2f}"
          f"{med[c] * 1000 / int(count):>9.2f}{med[c] / med['cat']:>8.1f}")
print(f"\n{'target':<26}{'ratio':>7}{'limit':>7}")
missed = False
for form, floor, limit in targets:
    ratio = med[form] / med[floor]
    ok = ratio <= limit
    missed |= not ok
    print(f"{form + ' vs ' + floor:<26}{ratio:>7.3f}{limit:>7.2f}  {'yes' if ok else 'NO'}")
for form in ("files", "j2"):
    if "base-" + form in med:
        print(f"{form} against the baseline's: {med[form] / med['base-' + form]:.3f}x")
sys.exit(1 if missed else 0)
PY
