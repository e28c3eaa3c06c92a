#!/bin/sh
# Times the ZIP reader against bsdtar on the same archives with hyperfine.
# Usage: extract_vs_bsdtar.sh ZIP_EXTRACT_BINARY ARCHIVE...
# Each run extracts into a fresh folder under $TMPDIR (default /tmp).
set -eu
tool=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/zip-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
for archive in "$@"; do
  hyperfine --warmup 2 --runs "${RUNS:-10}" \
    --prepare "rm -rf '$work/ours' '$work/bsdtar'; mkdir -p '$work/bsdtar'" \
    -n "zip_extract $(basename "$archive")" "'$tool' '$archive' '$work/ours' >/dev/null" \
    -n "bsdtar $(basename "$archive")" "bsdtar -xf '$archive' -C '$work/bsdtar'"
done
