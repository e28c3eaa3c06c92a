#!/usr/bin/env bash
# Times the whole program on the benchmark decks against the floor of plain
# unpacking (bsdtar or unzip, then removing what was unpacked), and a batch
# of 200 small decks in one run; measures peak memory. Prints one row per
# deck and route with each ratio against its target, and exits 1 when a
# target is missed.
#
#   bash bench/run-program-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   BASELINE_DIR  a folder holding another build's orvindalmquessa,
#              7-zip32.dll and UNZIP32.DLL: timed in the same runs, so that
#              before and after are compared under the same machine load
#   DECK_DIR   where the decks are made, and kept for later runs
#              (default: /tmp/orv-bench-decks)
#   DECK_GENERATOR  the script that makes missing decks, called as
#              `sh GENERATOR DECK_DIR NAME...`. The decks (small, text500,
#              media, huge-notes) are the team's common benchmark set; its
#              generator lives outside this repository, in the shared folder
#              beside the checkout (default: ../shared/bench-decks/make_decks.sh
#              from the repository root). text2000 is made from text500 by
#              bench/make-text2000.js, with the jszip the generator installs
#              (NPM_DIR, default /tmp/npmt).
#   WORK_DIR   program copies, deck copies and unpacking folders
#              (default: /tmp/orv-bench-work)
#   RUNS       runs per command and round (default: hyperfine's own choice)
#   ROUNDS     rounds of hyperfine per deck (default 2): each round times
#              every command in turn, and the medians are over all the runs
#              of all rounds, so that a spell of other work on the machine
#              (disk writeback after the large decks, say) does not fall on
#              one command alone
#   DECKS      the decks to time (default: all of them, batch included)
# Needs hyperfine, bsdtar, unzip, python3 and /usr/bin/time (package "time").
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
baseline=${BASELINE_DIR:-}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
work=${WORK_DIR:-/tmp/orv-bench-work}
read -r -a names <<< "${DECKS:-small text500 text2000 media huge-notes batch}"
batch_size=200

for tool in hyperfine bsdtar unzip python3 /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

echo "== building Release in $build" >&2
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa unzip32_standin sevenzip32_standin >/dev/null

generated=()
for n in small text500 media huge-notes; do
  [ -f "$decks/$n.pptx" ] || generated+=("$n")
done
if [ ${#generated[@]} -gt 0 ]; then
  generator=${DECK_GENERATOR:-$repo/../shared/bench-decks/make_decks.sh}
  if [ ! -f "$generator" ]; then
    echo "missing decks (${generated[*]}) in $decks and no deck generator at $generator:" >&2
    echo "set DECK_GENERATOR to the benchmark deck generator, or DECK_DIR to a folder holding the decks" >&2
    exit 2
  fi
  echo "== making decks with $generator: ${generated[*]}" >&2
  sh "$generator" "$decks" "${generated[@]}" >&2
fi
if [ ! -f "$decks/text2000.pptx" ]; then
  echo "== making text2000 from text500" >&2
  NODE_PATH=${NPM_DIR:-/tmp/npmt}/node_modules node "$repo/bench/make-text2000.js" \
    "$decks/text500.pptx" "$decks/text2000.pptx" >&2
fi

# One program folder per build and archiver route: with 7-zip32.dll beside
# the program the 7-zip32 route is taken, with only UNZIP32.DLL the UnZip route.
rm -rf "$work"
mkdir -p "$work/decks" "$work/batch"
programs=(ours-7zip ours-unzip)
[ -n "$baseline" ] && programs+=(base-7zip base-unzip)
for p in "${programs[@]}"; do
  from=$build
  [ "${p%%-*}" = base ] && from=$baseline
  mkdir -p "$work/$p"
  cp "$from/orvindalmquessa" "$work/$p/"
  case $p in
    *-7zip) cp "$from/7-zip32.dll" "$work/$p/" ;;
    *) cp "$from/UNZIP32.DLL" "$work/$p/" ;;
  esac
done
for n in small text500 text2000 media huge-notes; do cp "$decks/$n.pptx" "$work/decks/"; done
for i in $(seq 1 $batch_size); do cp "$decks/small.pptx" "$work/batch/deck$i.pptx"; done

# From hyperfine's JSON of every round: the median of all the runs of a
# command, which resists the outliers that other work on the machine causes,
# and its mean user + system time, shown beside it as a steadier second opinion.
rounds=${ROUNDS:-2}
stat_of() {
  python3 - "$@" <<'PY'
import json, statistics, sys
what, command, files = sys.argv[1], sys.argv[2], sys.argv[3:]
times, cpu = [], []
for f in files:
    for r in json.load(open(f))["results"]:
        if r["command"] == command:
            times += r["times"]
            cpu.append(r["user"] + r["system"])
print(statistics.median(times) if what == "median" else statistics.mean(cpu))
PY
}
median_of() { stat_of median "$@"; }
cpu_of() { stat_of cpu "$@"; }

scratch_folders=""
for p in "${programs[@]}"; do scratch_folders+=" '$work/$p/temp_orvindalmquessa'"; done

declare -A med cpu rss
for n in "${names[@]}"; do
  echo "== timing $n" >&2
  if [ "$n" = batch ]; then
    d="$work/batch"
    prepare="rm -f '$d'/*.txt; rm -rf $scratch_folders"
    run_args="'$d'/*.pptx"
  else
    d="$work/decks/$n.pptx"
    prepare="rm -f '$d.txt'; rm -rf '$work/x' $scratch_folders"
    run_args="'$d'"
  fi
  args=(--warmup 1 --style basic --prepare "$prepare")
  if [ -n "${RUNS:-}" ]; then args+=(--runs "$RUNS"); fi
  commands=()
  for p in "${programs[@]}"; do commands+=(-n "$p" "'$work/$p/orvindalmquessa' $run_args </dev/null"); done
  if [ "$n" != batch ]; then
    commands+=(-n bsdtar "mkdir -p '$work/x' && bsdtar -xf '$d' -C '$work/x' && rm -rf '$work/x'"
               -n unzip "unzip -qo '$d' -d '$work/x' && rm -rf '$work/x'")
  fi
  rounds_json=()
  for round in $(seq 1 "$rounds"); do
    hyperfine "${args[@]}" --export-json "$work/$n-$round.json" "${commands[@]}" >&2
    rounds_json+=("$work/$n-$round.json")
  done
  for c in "${programs[@]}" bsdtar unzip; do
    [ "$n" = batch ] && case $c in bsdtar|unzip) continue ;; esac
    med[$n,$c]=$(median_of "$c" "${rounds_json[@]}")
    cpu[$n,$c]=$(cpu_of "$c" "${rounds_json[@]}")
  done
  for p in "${programs[@]}"; do
    eval "rm -f $( [ "$n" = batch ] && echo "'$d'/*.txt" || echo "'$d.txt'" )"
    eval "/usr/bin/time -v -o '$work/$n-$p.time' '$work/$p/orvindalmquessa' $run_args </dev/null"
    rss[$n,$p]=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 * 1024 }' "$work/$n-$p.time")
  done
done
largest_notes=$(unzip -l "$work/decks/huge-notes.pptx" 'ppt/notesSlides/notesSlide*.xml' |
                awk '$4 ~ /^ppt\/notesSlides\/notesSlide[0-9]+\.xml$/ && $1 > m { m = $1 } END { print m + 0 }')

# The targets: "floor:limit" pairs, each a ratio of medians that must not be exceeded.
targets_of() {
  case $1 in
    text500|text2000) echo "unzip:0.9 bsdtar:0.9" ;;
    huge-notes) echo "unzip:0.9 bsdtar:1.5" ;;
    media) echo "unzip:0.25 bsdtar:0.85" ;;
    small) echo "unzip:0.9" ;;
  esac
}

missed=0
verdict() { awk -v x="$1" -v l="$2" 'BEGIN { print (x <= l ? "yes" : "NO") }'; }
row='%-10s %-11s %8s %8s %8s %-22s %-22s %7s %7s %-16s %4s\n'
printf "\n$row" deck program ours_s unzip_s bsdtar_s "vs unzip+rm (target)" "vs bsdtar+rm (target)" cpu/unz rss_MB rss_target ok
for n in "${names[@]}"; do
  if [ "$n" = huge-notes ]; then
    rss_limit=$((largest_notes * 3 / 2)); rss_label="<=1.5 B/notes B"
  else
    rss_limit=$((20 * 1000000)); rss_label="<20 MB"
  fi
  for p in "${programs[@]}"; do
    o=${med[$n,$p]}
    rok=$([ "${rss[$n,$p]}" -le "$rss_limit" ] && echo yes || echo NO)
    if [ "$n" = batch ]; then
      per=$(awk -v o="$o" -v k=$batch_size 'BEGIN { printf "%.2f", o * 1000 / k }')
      ok=$(verdict "$per" 4)
      printf "$row" "batch$batch_size" "$p" "$(printf %.4f "$o")" - - "${per} ms/deck (<=4) $ok" "" "" \
        "$(awk -v x="${rss[$n,$p]}" 'BEGIN { printf "%.1f", x / 1000000 }')" "$rss_label" "$rok"
      [ "${p%%-*}" = ours ] && { [ "$ok" = yes ] && [ "$rok" = yes ] || missed=1; }
      continue
    fi
    cells=()
    for floor in unzip bsdtar; do
      ratio=$(awk -v o="$o" -v f="${med[$n,$floor]}" 'BEGIN { printf "%.2f", o / f }')
      limit=""
      for t in $(targets_of "$n"); do [ "${t%%:*}" = "$floor" ] && limit=${t#*:}; done
      if [ -n "$limit" ]; then
        ok=$(verdict "$ratio" "$limit")
        [ "${p%%-*}" = ours ] && [ "$ok" != yes ] && missed=1
        cells+=("${ratio}x (<=${limit}) $ok")
      else
        cells+=("${ratio}x")
      fi
    done
    [ "${p%%-*}" = ours ] && [ "$rok" != yes ] && missed=1
    cpux=$(awk -v o="${cpu[$n,$p]}" -v f="${cpu[$n,unzip]}" 'BEGIN { printf "%.2fx", o / f }')
    printf "$row" "$n" "$p" "$(printf %.4f "$o")" "$(printf %.4f "${med[$n,unzip]}")" \
      "$(printf %.4f "${med[$n,bsdtar]}")" "${cells[0]}" "${cells[1]}" "$cpux" \
      "$(awk -v x="${rss[$n,$p]}" 'BEGIN { printf "%.1f", x / 1000000 }')" "$rss_label" "$rok"
  done
done
echo
echo "medians of all runs of $rounds hyperfine rounds per deck; cpu/unz: user+system time against unzip+rm's"
echo "peak memory: /usr/bin/time -v maximum resident set size; largest notes part of huge-notes: $largest_notes bytes"
if [ "$missed" != 0 ]; then
  echo "some targets were missed" >&2
  exit 1
fi
