#!/usr/bin/env bash
# Runs the notes page's tests in Debian's headless chromium against the page
# that tools/build-web.sh wrote (OUT/page), comparing its files with the
# Release build's command. The screenshot goes to OUT/page-screenshot.png.
#
#   bash tests/web/page/run-page-tests.sh OUT BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${1:?usage: run-page-tests.sh OUT BUILD_DIR}" && pwd)
build=$(cd "${2:?usage: run-page-tests.sh OUT BUILD_DIR}" && pwd)
[ -f "$out/page/index.html" ] || { echo "no page in $out/page (run tools/build-web.sh $out)" >&2; exit 1; }
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
ORV_PAGE_DIR="$out/page" ORV_COMMAND="$build/orvindalmquessa" \
  ORV_SCREENSHOT="$out/page-screenshot.png" node --test "$here/page.test.js"
