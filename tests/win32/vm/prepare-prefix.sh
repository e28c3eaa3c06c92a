#!/bin/bash
# Run once in the guest while the image is built: makes the 32-bit Japanese
# Wine prefix, through the Windows tests' own prefix set-up, at
# /opt/orv/wineprefix, where the tests then take it as it is.
set -u
build=/opt/orv
work=$build/work
log=$work/wine.log
prefix_arch=win32
wine=/usr/lib/wine/wine
wine32=$wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver32
xvfb_pid=""
server_started=""
fail() { echo "FAIL $1: $2"; }
# Under emulation Wine is many times slower than on the machine the set-up's
# time limits were made for.
timeout() { command timeout "$(($1 * 6))" "${@:2}"; }
mkdir -p "$work"
source "$build/wine-session.sh"
status=0
start_wine_session || status=1
[ -n "$server_started" ] && "$wineserver" -k && "$wineserver" -w
[ -n "$xvfb_pid" ] && kill "$xvfb_pid"
[ $status -eq 0 ] || tail -n 30 "$log"
rm -rf "$work"
sync
exit $status
