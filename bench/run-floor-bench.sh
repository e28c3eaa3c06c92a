#!/usr/bin/env bash
# Times the program and the Python package against the floor reader
# (bench/floor_reader.cpp: the deck mapped, the parts the notes file's text
# needs inflated with libdeflate, nothing parsed or written) and prints every
# ratio in one run, with its target:
#
#   over the thousand-deck batch (bench/make-batch.js), one thread:
#     text       orvindalmquessa -j 1 -c -r . into /dev/null, ratio to floor
#     jsonl      the same with --format=jsonl, ratio to floor
#     jsonl / text                                      at most 1.3
#     py-1 / peer-python   orvindalmquessa.read on each deck (bench/python_read.py)
#                against bench/peer_notes_reader.py     at most 0.5
#     py-2 / py-1   the same in a pool of two threads   at most 0.6
#   the huge-notes deck (20 MB notes parts), read in place into its notes
#   file as bench/run-program-bench.sh times it, against bsdtar unpacking it
#   and rm                                              at most 0.9 (aim 0.7),
#   and against the floor reader; with -c into /dev/null beside it, where
#   standard output's notes are gathered in memory first (information).
#
# Commands of one set run interleaved in the same hyperfine rounds; the
# ratios are of the medians of all their runs (targets apply to these), with
# the ratio of their mean user + system times beside them, which other work
# on the machine disturbs less. Exit status 1 when a target is missed.
#
#   bash bench/run-floor-bench.sh
#
# Environment:
#   BUILD_DIR  a Release build with -DORV_BENCHMARKS=ON -DORV_PYTHON=ON
#              (default: build-bench-floor, configured here when missing)
#   BASELINE_DIR  another build folder (its orvindalmquessa and python/),
#              timed in the same runs as base-*
#   BATCH_DIR  the thousand-deck batch (default /tmp/orv-batch; made from
#              text500 when missing, with the jszip in NPM_DIR, default /tmp/npmt).
#              A batch made before its decks listed just their own slides
#              times the data forms on 500 listed slides a deck, most of them
#              missing: make it again.
#   DECK_DIR   the benchmark decks, text500 and huge-notes among them
#              (default /tmp/orv-bench-decks; ../shared/bench-decks/make_decks.sh makes them)
#   RUNS, ROUNDS  runs per command and round (default 3), rounds (default 2)
# Needs hyperfine, bsdtar and Debian's /usr/bin/python3.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench-floor}
baseline=${BASELINE_DIR:-}
batch=${BATCH_DIR:-/tmp/orv-batch}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
runs=${RUNS:-3}
rounds=${ROUNDS:-2}
python=/usr/bin/python3

for tool in hyperfine bsdtar "$python"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

echo "== building Release in $build" >&2
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF \
    -DORV_BENCHMARKS=ON -DORV_PYTHON=ON >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa orv_python floor_reader >/dev/null

. "$repo/bench/batch.sh"
make_batch
build=$(cd "$build" && pwd)
batch=$(cd "$batch" && pwd)
[ -z "$baseline" ] || baseline=$(cd "$baseline" && pwd)
[ -f "$decks/huge-notes.pptx" ] || { echo "no $decks/huge-notes.pptx" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so that its notes file is written beside it in the work folder.
cp "$decks/huge-notes.pptx" "$work/"
huge=$work/huge-notes.pptx
floor="'$build/floor_reader'"
reader="'$python' '$repo/bench/python_read.py' ."
# PROGRAM-FOLDER PYTHON-FOLDER PREFIX: the commands of one build.
build_commands() {
  local prog="'$1/orvindalmquessa'" py="PYTHONPATH='$2' $reader" p=$3
  batch_commands+=(-n "${p}text" "$prog -j 1 -c -r . >/dev/null"
                   -n "${p}jsonl" "$prog -j 1 -c --format=jsonl -r . >/dev/null"
                   -n "${p}py-1" "$py >/dev/null"
                   -n "${p}py-2" "$py --threads 2 >/dev/null")
  huge_commands+=(-n "${p}huge" "$prog '$huge'" -n "${p}huge-c" "$prog -c '$huge' >/dev/null")
}
batch_commands=(-n floor "$floor . >/dev/null"
                -n peer-python "'$python' '$repo/bench/peer_notes_reader.py' . >/dev/null")
huge_commands=(-n floor "$floor '$huge' >/dev/null"
               -n bsdtar "mkdir -p '$work/x' && bsdtar -xf '$huge' -C '$work/x' && rm -rf '$work/x'")
build_commands "$build" "$build/python" ""
[ -z "$baseline" ] || build_commands "$baseline" "$baseline/python" base-

cd "$batch"
files=()
for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds" >&2
  hyperfine --runs "$runs" --warmup 1 --style basic --export-json "$work/batch-$round.json" \
    "${batch_commands[@]}" </dev/null >&2
  hyperfine --runs "$runs" --warmup 1 --style basic --export-json "$work/huge-$round.json" \
    --prepare "rm -f '$huge.txt'" "${huge_commands[@]}" </dev/null >&2
  files+=("$work/batch-$round.json" "$work/huge-$round.json")
done

"$python" - "$(nproc)" "${files[@]}" <<'PY'
import json, statistics, sys
cores, files = sys.argv[1], sys.argv[2:]
times, cpu = {}, {}
for f in files:
    kind = "huge " if "/huge-" in f else ""
    for r in json.load(open(f))["results"]:
        times.setdefault(kind + r["command"], []).extend(r["times"])
        cpu.setdefault(kind + r["command"], []).append(r["user"] + r["system"])
med = {c: statistics.median(t) for c, t in times.items()}
cpu = {c: statistics.mean(t) for c, t in cpu.items()}
print(f"\n{cores} cores; medians of {len(times['floor'])} runs each; cpu: mean user + system")
print(f"{'':<18}{'median':>9}{'cpu':>9}")
for c in times:
    print(f"{c:<18}{med[c]:>9.3f}{cpu[c]:>9.3f}")
rows = [("text", "floor", None), ("jsonl", "floor", None), ("jsonl", "text", 1.3),
        ("py-1", "peer-python", 0.5), ("py-2", "py-1", 0.6),
        ("huge huge", "huge bsdtar", 0.9), ("huge huge", "huge floor", None),
        ("huge huge-c", "huge bsdtar", None)]
print(f"\n{'ratio':<30}{'time':>7}{'target':>8}      cpu (a steadier second opinion on a busy machine)")
missed = False
for prefix in ("", "base-"):
    for form, base, limit in rows:
        form_name = "huge " + prefix + form[5:] if form.startswith("huge ") else prefix + form
        base_name = base if base in ("floor", "peer-python", "huge bsdtar", "huge floor") else prefix + base
        if form_name not in med or base_name not in med:
            continue
        ratio = med[form_name] / med[base_name]
        ok = limit is None or ratio <= limit
        if prefix == "":
            missed |= not ok
        shown = f"{limit:>8.2f}  {'yes' if ok else 'NO ':<3}" if limit else " " * 13
        print(f"{form_name + ' / ' + base_name:<30}{ratio:>7.3f}{shown}"
              f"{cpu[form_name] / cpu[base_name]:>9.3f}")
sys.exit(1 if missed else 0)
PY
