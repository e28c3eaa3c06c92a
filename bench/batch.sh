# Sourced by the benchmarks over the thousand-deck batch. make_batch makes
# the batch in $batch ($count decks, 1000 unless set) from
# $decks/text500.pptx where it is not there yet, and makes that deck first
# with the benchmark decks' generator where it is missing; then $count is
# the number of decks the batch holds.
make_batch() {
  if [ ! -d "$batch" ]; then
    if [ ! -f "$decks/text500.pptx" ]; then
      echo "== making text500.pptx in $decks" >&2
      NPM_DIR=${NPM_DIR:-/tmp/npmt} sh "$repo/../shared/bench-decks/make_decks.sh" "$decks" text500 >&2
    fi
    echo "== making ${count:-1000} decks in $batch" >&2
    NODE_PATH=${NPM_DIR:-/tmp/npmt}/node_modules node "$repo/bench/make-batch.js" \
      "$decks/text500.pptx" "$batch" "${count:-1000}" >&2
  fi
  count=$(find "$batch" -name '*.pptx' | wc -l)
}
