#!/usr/bin/env bash
# Puts the page's own files in DIR beside the reader's (reader.js, the
# module's glue and its wasm, which the WebAssembly build writes there), with
# the English of its texts taken from the catalogue the module holds.
#
#   bash web/page/install-page.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: install-page.sh DIR}
mkdir -p "$out"
cp "$here/index.html" "$here/page.css" "$here/page.js" "$here/worker.js" "$here/fetcher.js" "$here/deck-file.js" "$here/zip.js" "$out/"
node "$here/make-messages.js" "$out" "$here/page.js" "$out/messages-en.js"
