#!/usr/bin/env bash
# Times the whole program on the benchmark decks against the floor of plain
# unpacking (bsdtar or unzip, then removing what was unpacked), and measures
# its peak memory. Prints a table of ratios against the targets.
#
#   bash bench/run-program-bench.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   DECK_DIR   where the decks are made, and kept for later runs
#              (default: /tmp/orv-bench-decks)
#   DECK_GENERATOR  the script that makes missing decks, called as
#              `sh GENERATOR DECK_DIR NAME...`. The decks (small, text500,
#              media, huge-notes) are the team's common benchmark set; its
#              generator lives outside this repository, in the shared folder
#              beside the checkout (default: ../shared/bench-decks/make_decks.sh
#              from the repository root). With all four decks already in
#              DECK_DIR no generator is needed.
#   WORK_DIR   program copies, deck copies and unpacking folders
#              (default: /tmp/orv-bench-work)
#   RUNS       runs per command (default: hyperfine's own choice)
#   STRICT=1   exit 1 when a target is missed
# Needs hyperfine, bsdtar, unzip and /usr/bin/time (package "time").
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
work=${WORK_DIR:-/tmp/orv-bench-work}
names=(small text500 media huge-notes)

for tool in hyperfine bsdtar unzip /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

echo "== building Release in $build" >&2
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa unzip32_standin sevenzip32_standin >/dev/null

missing=()
for n in "${names[@]}"; do [ -f "$decks/$n.pptx" ] || missing+=("$n"); done
if [ ${#missing[@]} -gt 0 ]; then
  generator=${DECK_GENERATOR:-$repo/../shared/bench-decks/make_decks.sh}
  if [ ! -f "$generator" ]; then
    echo "missing decks (${missing[*]}) in $decks and no deck generator at $generator:" >&2
    echo "set DECK_GENERATOR to the benchmark deck generator, or DECK_DIR to a folder holding the decks" >&2
    exit 2
  fi
  echo "== making decks with $generator: ${missing[*]}" >&2
  sh "$generator" "$decks" "${missing[@]}" >&2
fi

# Two program folders, one per archiver route: with 7-zip32.dll beside the
# program the 7-zip32 route is taken, with only UNZIP32.DLL the UnZip route.
rm -rf "$work"
mkdir -p "$work/prog-7zip" "$work/prog-unzip" "$work/decks"
for p in prog-7zip prog-unzip; do cp "$build/orvindalmquessa" "$work/$p/"; done
cp "$build/7-zip32.dll" "$work/prog-7zip/"
cp "$build/UNZIP32.DLL" "$work/prog-unzip/"
for n in "${names[@]}"; do cp "$decks/$n.pptx" "$work/decks/"; done

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
# The median resists the outliers that other work on the machine causes;
# user + system time is shown beside it as a steadier second opinion.
median_of() { awk -F, -v c="$2" 'NR > 1 && $1 == c { print $4 }' "$1"; }
cpu_of() { awk -F, -v c="$2" 'NR > 1 && $1 == c { print $5 + $6 }' "$1"; }

declare -A mean cpu rss
for n in "${names[@]}"; do
  d="$work/decks/$n.pptx"
  echo "== timing $n" >&2
  args=(--warmup 1 --style basic --export-csv "$work/$n.csv"
        --prepare "rm -f '$d.txt'; rm -rf '$work/x' '$work/prog-7zip/temp_orvindalmquessa' '$work/prog-unzip/temp_orvindalmquessa'")
  if [ -n "${RUNS:-}" ]; then args+=(--runs "$RUNS"); fi
  hyperfine "${args[@]}" \
    -n ours-7zip "'$work/prog-7zip/orvindalmquessa' '$d' </dev/null" \
    -n ours-unzip "'$work/prog-unzip/orvindalmquessa' '$d' </dev/null" \
    -n bsdtar "mkdir -p '$work/x' && bsdtar -xf '$d' -C '$work/x' && rm -rf '$work/x'" \
    -n unzip "unzip -qo '$d' -d '$work/x' && rm -rf '$work/x'" >&2
  for c in ours-7zip ours-unzip bsdtar unzip; do
    mean[$n,$c]=$(median_of "$work/$n.csv" "$c")
    cpu[$n,$c]=$(cpu_of "$work/$n.csv" "$c")
  done
  for r in 7zip unzip; do
    rm -f "$d.txt"
    /usr/bin/time -v -o "$work/$n-$r.time" "$work/prog-$r/orvindalmquessa" "$d" </dev/null
    rss[$n,$r]=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 * 1024 }' "$work/$n-$r.time")
  done
done
largest_notes=$(unzip -l "$work/decks/huge-notes.pptx" 'ppt/notesSlides/notesSlide*.xml' |
                awk '$4 ~ /^ppt\/notesSlides\/notesSlide[0-9]+\.xml$/ && $1 > m { m = $1 } END { print m + 0 }')

# One row per deck and route: wall-clock ratio (medians) against the
# target's floor, the same ratio in CPU time, and peak memory against its bound.
missed=0
row='%-11s %-6s %8s %8s %8s %-7s %6s %-17s %4s %6s %7s %-19s %4s\n'
printf "\n$row" deck route ours_s bsdtar_s unzip_s floor ratio time_target ok cpu_x rss_MB rss_target ok
for n in "${names[@]}"; do
  faster=$(awk -v a="${mean[$n,bsdtar]}" -v b="${mean[$n,unzip]}" 'BEGIN { print (a <= b ? "bsdtar" : "unzip") }')
  case $n in
    media)      fl=bsdtar;  limit=1.1; label="<=1.1x bsdtar+rm"; cmp=le ;;
    text500)    fl=$faster; limit=1.3; label="<=1.3x faster"; cmp=le ;;
    small)      fl=$faster; limit=1.5; label="<=1.5x faster"; cmp=le ;;
    huge-notes) fl=unzip;   limit=2.5; label="<2.5x unzip+rm"; cmp=lt ;;
  esac
  if [ "$n" = huge-notes ]; then
    rss_limit=$((4 * largest_notes)); rss_label="<4 B/B of $((largest_notes / 1000000)) MB part"
  else
    rss_limit=$((20 * 1000000)); rss_label="<20 MB"
  fi
  for r in 7zip unzip; do
    o=${mean[$n,ours-$r]}
    ratio=$(awk -v o="$o" -v f="${mean[$n,$fl]}" 'BEGIN { printf "%.2fx", o / f }')
    cpux=$(awk -v o="${cpu[$n,ours-$r]}" -v f="${cpu[$n,$fl]}" 'BEGIN { printf "%.2fx", o / f }')
    tok=$(awk -v x="${ratio%x}" -v l="$limit" -v c="$cmp" 'BEGIN { print ((c == "le" ? x <= l : x < l) ? "yes" : "NO") }')
    rok=$([ "${rss[$n,$r]}" -lt "$rss_limit" ] && echo yes || echo NO)
    if [ "$tok" != yes ] || [ "$rok" != yes ]; then missed=1; fi
    printf "$row" "$n" "$r" "$(printf %.4f "$o")" "$(printf %.4f "${mean[$n,bsdtar]}")" \
      "$(printf %.4f "${mean[$n,unzip]}")" "$fl" "$ratio" "$label" "$tok" "$cpux" \
      "$(awk -v x="${rss[$n,$r]}" 'BEGIN { printf "%.1f", x / 1000000 }')" "$rss_label" "$rok"
  done
done
echo
echo "peak memory: /usr/bin/time -v maximum resident set size; largest notes part of huge-notes: $largest_notes bytes"
if [ "$missed" != 0 ]; then
  echo "some targets were missed" >&2
  if [ "${STRICT:-0}" = 1 ]; then exit 1; fi
fi
