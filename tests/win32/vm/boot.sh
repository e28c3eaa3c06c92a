#!/usr/bin/env bash
# Boots the image in IMAGE_DIR under qemu-system-i386 (software emulation)
# and waits until the guest powers itself off, at most ORV_VM_TIMEOUT seconds
# (default 1800). The guest's console goes to standard output.
#
#   boot.sh IMAGE_DIR prepare          make the Wine prefix, kept in the image
#   boot.sh IMAGE_DIR run CHECKOUT BUILD JOB
#                                      CHECKOUT and BUILD are shared in at
#                                      /host and /build (9p); the guest runs
#                                      the script BUILD/JOB and writes its
#                                      exit status to BUILD/JOB.status
# Exits with the job's status, or 124 when the time ran out, or 125 when the
# guest stopped without leaving one.
set -uo pipefail
image=$1 mode=$2 checkout=${3:-} build=${4:-} job=${5:-}
limit=${ORV_VM_TIMEOUT:-1800}
# One emulated CPU on one host thread: with two CPUs on two threads the
# guest kernel died of a double fault under load (two runs at once).
args=(-machine pc -cpu max,-smap,-smep -accel tcg,thread=single -smp 1 -m 2048
      -nodefaults -no-reboot -display none -serial stdio
      -kernel "$image/vmlinuz" -initrd "$image/initrd.img")
append="console=ttyS0 quiet panic=-1 orv.mode=$mode"
if [ "$mode" = run ]; then
  rm -f "$build/$job.status"
  args+=(-drive "file=$image/rootfs.img,if=virtio,format=raw,snapshot=on"
         -virtfs "local,path=$checkout,mount_tag=host,security_model=none,id=host"
         -virtfs "local,path=$build,mount_tag=build,security_model=none,id=build")
  append+=" orv.job=$job"
else
  args+=(-drive "file=$image/rootfs.img,if=virtio,format=raw")
fi
timeout --kill-after=10 "$limit" qemu-system-i386 "${args[@]}" -append "$append" </dev/null
status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "boot: the emulated PC did not finish within $limit s" >&2
  exit 124
fi
if [ $status -ne 0 ]; then
  echo "boot: qemu-system-i386 failed (status $status)" >&2
  exit 125
fi
[ "$mode" = run ] || exit 0
if [ ! -f "$build/$job.status" ]; then
  echo "boot: the guest stopped without running the job to its end" >&2
  exit 125
fi
exit "$(cat "$build/$job.status")"
