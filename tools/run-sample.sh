#!/usr/bin/env bash
# Builds the program and runs it on the bundled sample deck.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" build
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" >/dev/null
# An earlier run's output would be kept rather than replaced (nobody is asked
# without a terminal).
rm -f "$root/samples/sample.pptx.txt"
"$root/build/orvindalmquessa" "$root/samples/sample.pptx" </dev/null
echo "Notes written to $root/samples/sample.pptx.txt:"
cat "$root/samples/sample.pptx.txt"
