#!/usr/bin/env bash
# Times the whole program on the benchmark decks against the floor of plain
# unpacking (bsdtar or unzip, then removing what was unpacked), and a batch
# of 200 small decks in one run; measures peak memory. The program runs
# three ways: reading each deck in place (its default), and unpacking it
# through either archiver library (--archiver=7-zip32.dll,
# --archiver=UNZIP32.DLL). Prints one row per deck and route with each
# ratio beside its target, and exits 1 when a target is missed.
#
# The targets hold the in-place reading to what it is for, skipping all but
# the parts the notes need: text500 at most 0.25x unzip+rm, huge-notes at
# most 0.7x bsdtar+rm, media at most 0.1x bsdtar+rm, and at most 16 MiB of
# peak memory on the media deck. The library routes unpack every part, as
# the floors do: their ratios are shown, as information only.
#
#   bash bench/run-program-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   BASELINE_DIR  a folder holding another build's orvindalmquessa,
#              7-zip32.dll and UNZIP32.DLL, timed in the same runs, so that
#              before and after are compared under the same machine load.
#              A build that takes --archiver runs as this one does; an older
#              one (which chose its library by which lay beside it) runs
#              from a folder holding only the library of the route.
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
#   WORK_DIR   program copies, deck copies, unpacking and scratch folders
#              (default: /tmp/orv-bench-work)
#   RUNS       runs per command and round (default: hyperfine's own choice)
#   ROUNDS     rounds of hyperfine per deck (default 2): each round times
#              every command in turn, and the medians are over all the runs
#              of all rounds, so that a spell of other work on the machine
#              (disk writeback after the large decks, say) does not fall on
#              one command alone
#   DECKS      the decks to time (default: all of them, batch included)
#   ROUTES     the program's routes to time (default: "inplace 7zip unzip")
# Needs hyperfine, bsdtar, unzip, python3 and /usr/bin/time (package "time").
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
baseline=${BASELINE_DIR:-}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
work=${WORK_DIR:-/tmp/orv-bench-work}
read -r -a names <<< "${DECKS:-small text500 text2000 media huge-notes batch}"
read -r -a routes <<< "${ROUTES:-inplace 7zip unzip}"
batch_size=200

for tool in hyperfine bsdtar unzip python3 /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

echo "== building Release in $build" >&2
# A build folder that exists keeps its own settings.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF >/dev/null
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

# One program folder per build, with both libraries beside the program;
# the route is chosen on the command line. A baseline build without
# --archiver gets one folder per route holding only that route's library.
rm -rf "$work"
mkdir -p "$work/decks" "$work/batch" "$work/tmp"
install_program() {  # FROM FOLDER LIBRARY...
  local from=$1 to=$2
  shift 2
  mkdir -p "$to"
  cp "$from/orvindalmquessa" "$to/"
  for library in "$@"; do cp "$from/$library" "$to/"; done
}
takes_archiver() { "$1/orvindalmquessa" --help 2>&1 </dev/null | grep -q -- --archiver; }
install_program "$build" "$work/ours" 7-zip32.dll UNZIP32.DLL
takes_archiver "$work/ours" || { echo "$build/orvindalmquessa takes no --archiver" >&2; exit 2; }
declare -A invocation
programs=()
for r in "${routes[@]}"; do
  case $r in
    inplace) invocation[ours-$r]="'$work/ours/orvindalmquessa'" ;;
    7zip) invocation[ours-$r]="'$work/ours/orvindalmquessa' --archiver=7-zip32.dll" ;;
    unzip) invocation[ours-$r]="'$work/ours/orvindalmquessa' --archiver=UNZIP32.DLL" ;;
    *) echo "unknown route: $r" >&2; exit 2 ;;
  esac
  programs+=("ours-$r")
done
if [ -n "$baseline" ]; then
  install_program "$baseline" "$work/base" 7-zip32.dll UNZIP32.DLL
  if takes_archiver "$work/base"; then
    for r in "${routes[@]}"; do
      invocation[base-$r]=${invocation[ours-$r]//"$work/ours/"/"$work/base/"}
      programs+=("base-$r")
    done
  else
    install_program "$baseline" "$work/base-7zip" 7-zip32.dll
    install_program "$baseline" "$work/base-unzip" UNZIP32.DLL
    invocation[base-7zip]="'$work/base-7zip/orvindalmquessa'"
    invocation[base-unzip]="'$work/base-unzip/orvindalmquessa'"
    programs+=(base-7zip base-unzip)
  fi
fi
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

# The library routes unpack into a scratch folder in TMPDIR, which a run
# removes at its end; a leftover is removed before the next run.
export TMPDIR="$work/tmp"
declare -A med cpu rss
for n in "${names[@]}"; do
  echo "== timing $n" >&2
  if [ "$n" = batch ]; then
    d="$work/batch"
    prepare="rm -f '$d'/*.txt; rm -rf '$work/tmp'/*"
    run_args="'$d'/*.pptx"
  else
    d="$work/decks/$n.pptx"
    prepare="rm -f '$d.txt'; rm -rf '$work/x' '$work/tmp'/*"
    run_args="'$d'"
  fi
  args=(--warmup 1 --style basic --prepare "$prepare")
  if [ -n "${RUNS:-}" ]; then args+=(--runs "$RUNS"); fi
  commands=()
  for p in "${programs[@]}"; do commands+=(-n "$p" "${invocation[$p]} $run_args </dev/null"); done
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
    eval "$prepare"
    eval "/usr/bin/time -v -o '$work/$n-$p.time' ${invocation[$p]} $run_args </dev/null"
    rss[$n,$p]=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 * 1024 }' "$work/$n-$p.time")
  done
done
largest_notes=$(unzip -l "$work/decks/huge-notes.pptx" 'ppt/notesSlides/notesSlide*.xml' |
                awk '$4 ~ /^ppt\/notesSlides\/notesSlide[0-9]+\.xml$/ && $1 > m { m = $1 } END { print m + 0 }')

# The targets of the in-place reading: "floor:limit" pairs, each a ratio of
# medians that must not be exceeded, and its peak memory in bytes.
targets_of() {
  case $1 in
    text500) echo "unzip:0.25" ;;
    huge-notes) echo "bsdtar:0.7" ;;
    media) echo "bsdtar:0.1" ;;
  esac
}
rss_limit_of() {
  case $1 in
    media) echo $((16 * 1024 * 1024)) ;;
  esac
}

missed=0
verdict() { awk -v x="$1" -v l="$2" 'BEGIN { print (x <= l ? "yes" : "NO") }'; }
mib() { awk -v x="$1" 'BEGIN { printf "%.1f", x / 1048576 }'; }
row='%-10s %-13s %8s %8s %8s %-20s %-20s %7s %8s %-10s\n'
printf "\n$row" deck program ours_s unzip_s bsdtar_s "vs unzip+rm" "vs bsdtar+rm" cpu/unz rss_MiB "rss target"
for n in "${names[@]}"; do
  for p in "${programs[@]}"; do
    o=${med[$n,$p]}
    enforced=$([ "$p" = ours-inplace ] && echo 1 || echo 0)
    rss_cell=""
    rss_limit=$(rss_limit_of "$n")
    if [ "$enforced" = 1 ] && [ -n "$rss_limit" ]; then
      rok=$([ "${rss[$n,$p]}" -le "$rss_limit" ] && echo yes || echo NO)
      [ "$rok" = yes ] || missed=1
      rss_cell="<=$(mib "$rss_limit") $rok"
    fi
    if [ "$n" = batch ]; then
      per=$(awk -v o="$o" -v k=$batch_size 'BEGIN { printf "%.2f", o * 1000 / k }')
      printf "$row" "batch$batch_size" "$p" "$(printf %.4f "$o")" - - "${per} ms/deck" "" "" \
        "$(mib "${rss[$n,$p]}")" "$rss_cell"
      continue
    fi
    cells=()
    for floor in unzip bsdtar; do
      ratio=$(awk -v o="$o" -v f="${med[$n,$floor]}" 'BEGIN { printf "%.3f", o / f }')
      limit=""
      if [ "$enforced" = 1 ]; then
        for t in $(targets_of "$n"); do [ "${t%%:*}" = "$floor" ] && limit=${t#*:}; done
      fi
      if [ -n "$limit" ]; then
        ok=$(verdict "$ratio" "$limit")
        [ "$ok" = yes ] || missed=1
        cells+=("${ratio}x (<=${limit}) $ok")
      else
        cells+=("${ratio}x")
      fi
    done
    cpux=$(awk -v o="${cpu[$n,$p]}" -v f="${cpu[$n,unzip]}" 'BEGIN { printf "%.2fx", o / f }')
    printf "$row" "$n" "$p" "$(printf %.4f "$o")" "$(printf %.4f "${med[$n,unzip]}")" \
      "$(printf %.4f "${med[$n,bsdtar]}")" "${cells[0]}" "${cells[1]}" "$cpux" \
      "$(mib "${rss[$n,$p]}")" "$rss_cell"
  done
done
echo
echo "medians of all runs of $rounds hyperfine rounds per deck; cpu/unz: user+system time against unzip+rm's"
echo "targets apply to ours-inplace only; the library routes' ratios are information"
echo "peak memory: /usr/bin/time -v maximum resident set size; largest notes part of huge-notes: $largest_notes bytes"
if [ "$missed" != 0 ]; then
  echo "some targets were missed" >&2
  exit 1
fi
