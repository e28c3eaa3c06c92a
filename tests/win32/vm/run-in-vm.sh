#!/usr/bin/env bash
# Runs Wine cases on a 32-bit Windows build inside the emulated 32-bit PC,
# for a machine whose kernel runs no 32-bit code. Builds the PC's image
# first when the cache holds none for this recipe (build-image.sh).
#
#   tests/win32/vm/run-in-vm.sh BUILD [wine_cases.py selection...]
#     ORV_VM_TIMEOUT   seconds the emulated PC may run in all (default 1800)
#     ORV_VM_IMAGE     an image folder to boot as it is, instead of the cache's
#
# Prints the guest's output, each line stamped with the guest's uptime,
# and the times of the image, the boot and the cases; writes "PASSED FAILED"
# to BUILD/vm-tests/cases.counts. The status is 0 when every case passed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
shift
work=$build/vm-tests
job=vm-tests/job.sh
rm -rf "$work"
mkdir -p "$work"

started=$(date +%s)
if [ -n "${ORV_VM_IMAGE:-}" ]; then
  image=$ORV_VM_IMAGE
elif ! image=$(bash "$here/build-image.sh" | tail -n 1); then
  image=""
fi
if [ ! -f "$image/ready" ]; then
  echo "FAIL vm-image: the emulated PC's image could not be built (see above)"
  exit 1
fi
image_done=$(date +%s)
echo "   image $image ($((image_done - started)) s)"

# The guest sees the checkout at /host and the build at /build.
{
  printf 'exec bash /host/tests/win32/vm/guest-job.sh /build /build/vm-tests'
  printf ' %q' "$@"
  printf '\n'
} >"$build/$job"
bash "$here/boot.sh" "$image" run "$root" "$build" "$job" | tee "$work/console.log"
status=${PIPESTATUS[0]}
ended=$(date +%s)
booted=$(sed -n 's/^orv-vm: init up after \([0-9.]*\) s.*/\1/p' "$work/console.log")
echo "   emulated PC: up to our init ${booted:-?} s, whole run $((ended - image_done)) s"
case $status in
  124) echo "FAIL vm: the emulated PC ran out of time (ORV_VM_TIMEOUT=${ORV_VM_TIMEOUT:-1800} s)" ;;
  125) echo "FAIL vm: the emulated PC stopped before the cases ended" ;;
esac
[ -f "$work/cases.counts" ] || echo "0 1" >"$work/cases.counts"
exit "$status"
