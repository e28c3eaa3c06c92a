#!/usr/bin/env bash
# Runs the Windows program for real under Wine, as a Japanese Windows user
# would, and checks the shipped 32-bit build.
#
# The shipped program is 32-bit (build-win32). Its binaries are always
# checked as they are: machine type, exported names, imported DLLs, and that
# the archiver record layouts hold. Where this machine runs 32-bit code, that
# same build then runs under 32-bit Wine, so that its stdcall calls into both
# archiver libraries are made for real. Elsewhere 32-bit Wine cannot start
# here: a 64-bit build of the same sources (build-win64) runs every case under
# 64-bit Wine as a fast first pass, and then the shipped 32-bit build runs
# under 32-bit Wine inside an emulated 32-bit PC (tests/win32/vm/; its image
# is built on the first run, which takes long, and kept in a cache). The run
# says which build ran where, at its start and its end.
#
# The Wine prefix is made afresh, with the ANSI code page 932, on a virtual
# display, and the program is driven through its message boxes by
# tests/win32/driver.cpp. The cases are the rows of tests/win32/cases.txt,
# run by tests/win32/wine_cases.py (which can also run them alone, in a
# prefix made otherwise). Ends with "N passed, M failed" and a non-zero
# status when anything failed.
#
#   tests/win32/run-wine-tests.sh [--tag TAG]... [CASE...]
#                               (only those cases; see wine_cases.py)
#     ORV_WINE_BITS=32|64       the build run under Wine (default: 32 where
#                               this machine runs 32-bit code, else 64)
#     ORV_WINE_PREFIX_ARCH=win32|win64
#                               the prefix (default: as the build; a 32-bit
#                               build in a win64 prefix runs under WoW64)
#     ORV_WIN32_BUILD, ORV_WIN64_BUILD
#                               build folders (build-win32, build-win64)
#     ORV_WINE32, ORV_WINE64, ORV_WINESERVER
#                               Wine's loaders and server (/usr/lib/wine/)
#     ORV_WINE_VM=0             no emulated PC (the 64-bit pass only)
#     ORV_WINE_VM_CASES         the cases the emulated PC runs when none are
#                               named: names or --tag options, or "all"
#                               (default: those tagged vm but the fixture
#                               decks)
#
# Screenshots of the message boxes and of the window left open after an
# error are saved in the artifacts/ folder of the build that ran.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tests/win32
build32=${ORV_WIN32_BUILD:-$root/build-win32}
build64=${ORV_WIN64_BUILD:-$root/build-win64}
run_started=$(date +%s)

passed=0
failed=0
in_vm=""
xvfb_pid=""
server_started=""

pass() {
  echo "PASS $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# ---- Which build runs under Wine ---------------------------------------------
if [ -n "${ORV_WINE_BITS:-}" ]; then
  bits=$ORV_WINE_BITS why="chosen by ORV_WINE_BITS"
elif bash "$here/machine-runs-32-bit.sh"; then
  bits=32 why="this machine runs 32-bit code"
else
  bits=64 why="this machine cannot run 32-bit code"
  if [ "${ORV_WINE_VM:-1}" != 0 ]; then
    in_vm=1 why+="; the 32-bit build runs in an emulated 32-bit PC afterwards"
  else
    why+="; the 32-bit build is checked statically"
  fi
fi
prefix_arch=${ORV_WINE_PREFIX_ARCH:-win$bits}
case $bits/$prefix_arch in
  32/win32 | 32/win64 | 64/win64) ;;
  *) echo "run-wine-tests: no $bits-bit build in a $prefix_arch prefix" >&2; exit 2 ;;
esac
if [ "$bits" = 32 ]; then build=$build32; else build=$build64; fi
ran="the $bits-bit build under Wine in a $prefix_arch prefix"
echo "== Running $ran ($why)"

wine32=${ORV_WINE32:-/usr/lib/wine/wine}
wine64=${ORV_WINE64:-/usr/lib/wine/wine64}
# The loader follows the program, as Debian's wine command does: each loader
# hands a program of the other kind (wineboot in a win64 prefix) to the other.
if [ "$bits" = 32 ]; then wine=$wine32; else wine=$wine64; fi
# One server serves both kinds of prefix; the 64-bit one where it is there.
wineserver=${ORV_WINESERVER:-/usr/lib/wine/wineserver64}
[ -n "${ORV_WINESERVER:-}" ] || [ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver32

work=$build/wine-tests
artifacts=$build/artifacts
log=$work/wine.log

cleanup() {
  if [ -n "$server_started" ]; then "$wineserver" -k >/dev/null 2>&1; server_started=""; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  xvfb_pid=""
}
finish() {
  cleanup
  echo "   (whole run $(($(date +%s) - run_started)) s; $ran)"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work" "$artifacts"

# ---- The shipped 32-bit build, checked as it is ------------------------------
source "$here/shipped-build-checks.sh"
check_shipped_build || [ "$bits" = 64 ] || finish

# ---- The build that runs, with the driver and the archiver double ------------
if [ "$bits" = 64 ]; then
  echo "== Building the 64-bit test tree in $build64"
  if ! build_tree "$build64" mingw-x86_64.cmake; then
    tail -n 40 "$work/build.log"
    fail build-win64 "the 64-bit tree does not build"
    finish
  fi
fi
program=$build/Orvindalmquessa.exe
unzip_dll=$build/UNZIP32.DLL
sevenzip_dll=$build/7-zip32.dll
driver=$build/test-tools/driver.exe
fake_sevenzip=$build/test-tools/fake-7zip/7-zip32.dll
for f in "$program" "$unzip_dll" "$sevenzip_dll" "$driver" "$fake_sevenzip"; do
  [ -f "$f" ] || { fail "build-win$bits" "$f was not built"; finish; }
done
[ "$bits" = 32 ] || pass build-win64

# ---- Wine on a virtual display, in Japanese ----------------------------------
source "$here/wine-session.sh"
start_wine_session || finish

# ---- Cases -------------------------------------------------------------------
python3 "$here/wine_cases.py" --build "$build" --wine "$wine" --prefix "$WINEPREFIX" \
  --work "$work" --artifacts "$artifacts" --counts "$work/cases.counts" "$@"
read -r cases_passed cases_failed <"$work/cases.counts" || cases_failed=1
passed=$((passed + ${cases_passed:-0}))
failed=$((failed + ${cases_failed:-1}))

# ---- The shipped 32-bit build in an emulated 32-bit PC -----------------------
if [ -n "$in_vm" ]; then
  cleanup
  vm_cases=("$@")
  if [ $# -gt 0 ]; then :
  elif [ -z "${ORV_WINE_VM_CASES:-}" ]; then
    # The cases tagged vm but the fixture decks: their thousands of parts are
    # slow under emulation, and their routes and callbacks are the other
    # cases' too.
    mapfile -t vm_cases < <(python3 "$here/wine_cases.py" --list --tag vm | cut -f1 | grep -v '^fixture-decks-')
  elif [ "$ORV_WINE_VM_CASES" = all ]; then
    vm_cases=()
  else
    read -r -a vm_cases <<<"$ORV_WINE_VM_CASES"
  fi
  echo "== Running the 32-bit build under 32-bit Wine in an emulated 32-bit PC (cases: ${vm_cases[*]:-all})"
  bash "$here/vm/run-in-vm.sh" "$build32" "${vm_cases[@]}"
  read -r cases_passed cases_failed <"$build32/vm-tests/cases.counts" || cases_failed=1
  passed=$((passed + ${cases_passed:-0}))
  failed=$((failed + ${cases_failed:-1}))
  ran="$ran, then the 32-bit build under 32-bit Wine in an emulated 32-bit PC"
fi
finish
