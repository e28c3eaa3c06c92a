#!/bin/bash
# Run by our init in the emulated 32-bit PC, from the shared checkout: the
# Wine cases on a 32-bit build, under 32-bit Wine, in the Japanese prefix
# kept in the image.
#
#   guest-job.sh BUILD WORK [wine_cases.py selection...]
# BUILD and WORK are folders as the guest sees them. Each line of output is
# prefixed with the seconds since the guest started.
set -u
here=$(cd "$(dirname "$0")" && pwd)
win32=$(cd "$here/.." && pwd)
build=$1 work=$2
shift 2
log=$work/wine.log
mkdir -p "$work"
xvfb_pid=""
fail() { echo "FAIL $1: $2"; }
source /opt/orv/wine-session.sh
stamped() {
  local line
  while IFS= read -r line; do printf '[%6s s] %s\n' "$(cut -d' ' -f1 /proc/uptime)" "$line"; done
}
{
  japanese_locale && virtual_display || exit 1
  export WINEPREFIX=/opt/orv/wineprefix WINELOADER=/usr/lib/wine/wine WINESERVER=/usr/lib/wine/wineserver32
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A run of thousands of parts takes minutes here.
  export ORV_WINE_HANG_GUARD=1200
  echo "== The 32-bit build ($build) under 32-bit Wine in the emulated PC (prefix kept in the image)"
  "$WINESERVER" -p
  python3 "$win32/wine_cases.py" --build "$build" --wine "$WINELOADER" --prefix "$WINEPREFIX" \
    --work "$work" --artifacts "$build/artifacts" --counts "$work/cases.counts" "$@"
  status=$?
  "$WINESERVER" -k
  kill "$xvfb_pid" 2>/dev/null
  exit $status
} 2>&1 | stamped
exit "${PIPESTATUS[0]}"
