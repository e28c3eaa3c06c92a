#!/usr/bin/env bash
# Runs never wait for each other: times four decks of 500 slides against four
# times one deck, run one after the other by one command, with -j 4 (four
# threads in one process), and as four commands at once through xargs -P4.
# On a machine of two cores or more both parallel forms take clearly less
# than four single decks; the table gives each as a fraction of that.
#
# Then on every bench deck set (four copies of each benchmark deck) -j 2
# must not be slower than -j 1. The thousand-deck batch is timed by
# bench/run-batch-bench.sh. Medians, not means: on a virtual disk a run now
# and then waits on writeback for a second or more.
#
#   bash bench/run-jobs-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   DECK_DIR   where the benchmark decks are, text500.pptx among them
#              (default: /tmp/orv-bench-decks)
#   DECK_GENERATOR  makes a missing text500.pptx, called as
#              `sh GENERATOR DECK_DIR text500` (default:
#              ../shared/bench-decks/make_decks.sh from the repository root)
#   WORK_DIR   program and deck copies (default: /tmp/orv-jobs-bench)
#   RUNS       runs per command (default 10)
#   LIMIT      the fraction of four single decks each parallel form must stay
#              under with STRICT=1 (default 0.8)
#   SLOWER_LIMIT  on the deck sets -j 2 may be at most this many times -j 1
#              (default 1.05, for noise)
#   STRICT=1   exit 1 when a parallel form does not
# Needs hyperfine and python3.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
work=${WORK_DIR:-/tmp/orv-jobs-bench}
runs=${RUNS:-10}
limit=${LIMIT:-0.8}

for tool in hyperfine python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

echo "== building Release in $build" >&2
# A build folder that exists keeps its own settings.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa >/dev/null

if [ ! -f "$decks/text500.pptx" ]; then
  generator=${DECK_GENERATOR:-$repo/../shared/bench-decks/make_decks.sh}
  [ -f "$generator" ] || { echo "no $decks/text500.pptx and no deck generator at $generator" >&2; exit 2; }
  sh "$generator" "$decks" text500 >&2
fi

rm -rf "$work"
mkdir -p "$work/prog" "$work/decks"
cp "$build/orvindalmquessa" "$work/prog/"
for k in 1 2 3 4; do cp "$decks/text500.pptx" "$work/decks/talk$k.pptx"; done
prog="$work/prog/orvindalmquessa"
cd "$work/decks"
four="talk1.pptx talk2.pptx talk3.pptx talk4.pptx"
clean="rm -f $work/decks/*.txt"

hyperfine --runs "$runs" --warmup 1 --prepare "$clean" --export-json "$work/times.json" \
  -n one-deck "$prog talk1.pptx" \
  -n four-in-turn "$prog -j 1 $four" \
  -n four-j4 "$prog -j 4 $four" \
  -n four-xargs-P4 "printf '%s\n' $four | xargs -P4 -n1 $prog" >&2

status=0
python3 - "$work/times.json" "$limit" "$(nproc)" <<'PY' || status=$?
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
limit, cores = float(sys.argv[2]), sys.argv[3]
one = results["one-deck"]["median"]
print(f"four decks of 500 slides, {cores} cores; one deck {one*1000:.0f} ms, four single decks {4*one*1000:.0f} ms")
print(f"{'form':<16}{'median ms':>10}{'stddev':>8}{'of 4x one':>11}")
missed = False
for name in ("four-in-turn", "four-j4", "four-xargs-P4"):
    r = results[name]
    fraction = r["median"] / (4 * one)
    mark = ""
    if name != "four-in-turn" and fraction >= limit:
        mark, missed = "  over the limit", True
    print(f"{name:<16}{r['median']*1000:>10.0f}{r['stddev']*1000:>8.0f}{fraction:>11.2f}{mark}")
sys.exit(1 if missed else 0)
PY

# ---- every bench deck set: four copies of each deck -------------------------
sets=()
for deck in "$decks"/*.pptx; do
  name=$(basename "$deck" .pptx)
  mkdir -p "$work/sets/$name"
  for k in 1 2 3 4; do cp "$deck" "$work/sets/$name/$k.pptx"; done
  sets+=(-n "$name-j1" "$prog -j 1 -r $work/sets/$name" -n "$name-j2" "$prog -j 2 -r $work/sets/$name")
done
hyperfine --runs "$runs" --warmup 1 --prepare "find $work/sets -name '*.txt' -delete" \
  --export-json "$work/sets.json" "${sets[@]}" >&2

python3 - "$work/sets.json" "${SLOWER_LIMIT:-1.05}" <<'PY' || status=$?
import json, sys
sets = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
slower = float(sys.argv[2])
missed = False
print(f"\n{'deck set (4 copies)':<24}{'-j 1 ms':>9}{'-j 2 ms':>9}{'ratio':>7}")
for name in sorted({n.rsplit('-', 1)[0] for n in sets}):
    j1, j2 = sets[name + "-j1"]["median"], sets[name + "-j2"]["median"]
    mark = ""
    if j2 > j1 * slower:
        mark, missed = "  slower", True
    print(f"{name:<24}{j1*1000:>9.0f}{j2*1000:>9.0f}{j2/j1:>7.2f}{mark}")
sys.exit(1 if missed else 0)
PY
[ "${STRICT:-0}" = 1 ] && exit $status
exit 0
