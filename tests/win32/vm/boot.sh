#!/usr/bin/env bash
# Boots the image in IMAGE_DIR under qemu-system-i386 (software emulation)
# and waits until the guest powers itself off, at most ORV_VM_TIMEOUT seconds
# (default 3600). The guest's console goes to standard output.
#
#   boot.sh IMAGE_DIR prepare          make the Wine prefix, kept in the image
#   boot.sh IMAGE_DIR run SHARE JOB    SHARE is shared in at /host (9p); the
#                                      guest runs the script SHARE/JOB and
#                                      writes its exit status to SHARE/JOB.status
# Exits with the job's status, or 124 when the time ran out, or 125 when the
# guest stopped without leaving one.
set -uo pipefail
image=$1 mode=$2 share=${3:-} job=${4:-}
limit=${ORV_VM_TIMEOUT:-3600}
args=(-machine pc -cpu max,-smap,-smep -accel tcg,thread=multi -smp 2 -m 2048
      -nodefaults -no-reboot -display none -serial stdio
      -kernel "$image/vmlinuz" -initrd "$image/initrd.img")
append="console=ttyS0 quiet panic=-1 orv.mode=$mode"
if [ "$mode" = run ]; then
  rm -f "$share/$job.status"
  args+=(-drive "file=$image/rootfs.img,if=virtio,format=raw,snapshot=on"
         -virtfs "local,path=$share,mount_tag=host,security_model=none,id=host")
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
if [ ! -f "$share/$job.status" ]; then
  echo "boot: the guest stopped without running the job to its end" >&2
  exit 125
fi
exit "$(cat "$share/$job.status")"
