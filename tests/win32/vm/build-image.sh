#!/usr/bin/env bash
# Builds the emulated 32-bit PC that the Windows tests run the shipped 32-bit
# build in, where this machine cannot run 32-bit code: a small Debian
# bookworm i386 system (wine32, Xvfb, xdotool, python3, a ja_JP.UTF-8
# locale) with a ready Japanese Wine prefix, booted by qemu-system-i386.
#
# Everything comes from Debian's packages. The image lives in a cache folder
# outside the checkout, one subfolder per hash of its recipe (the files of
# this folder and the harness's prefix set-up), so a later run reuses it and
# a changed recipe builds a new one. Prints the image folder on its last
# line; needs root (debootstrap), and qemu-system-x86, debootstrap and
# qemu-user-static (tools/install-deps.sh all installs them).
#
#   tests/win32/vm/build-image.sh [--print-dir]
#     ORV_VM_CACHE        the cache folder
#                         (default ${XDG_CACHE_HOME:-$HOME/.cache}/orvindalmquessa/wine32-vm)
#     ORV_DEBIAN_MIRROR   (default http://deb.debian.org/debian)
#
# The i386 programs that package installation runs are run by qemu-i386 in
# user mode, through a binfmt_misc handler registered in a user namespace of
# this build's own: the machine's handlers are never touched, so nothing
# else on the machine sees i386 programs run while the image is built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
win32=$(cd "$here/.." && pwd)
cache=${ORV_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvindalmquessa/wine32-vm}
mirror=${ORV_DEBIAN_MIRROR:-http://deb.debian.org/debian}

recipe_files=("$here/build-image.sh" "$here/initramfs-init" "$here/guest-init" "$here/prepare-prefix.sh"
              "$here/boot.sh" "$win32/wine-session.sh")
hash=$(cat "${recipe_files[@]}" | sha256sum | cut -c1-16)
image=$cache/$hash
if [ "${1:-}" = --print-dir ]; then echo "$image"; exit 0; fi
if [ -f "$image/ready" ]; then echo "$image"; exit 0; fi

say() { echo "vm-image: $*" >&2; }
die() { say "$*"; exit 1; }
[ "$(id -u)" -eq 0 ] || die "building the image needs root (debootstrap)"
for tool in debootstrap qemu-system-i386 qemu-i386-static mke2fs debugfs cpio unshare modprobe; do
  command -v "$tool" >/dev/null || die "$tool is missing (bash tools/install-deps.sh all)"
done

mkdir -p "$cache"
# One build at a time per cache; a second waits and then finds it ready.
exec 9>"$cache/.build.lock"
flock 9
if [ -f "$image/ready" ]; then echo "$image"; exit 0; fi

started=$(date +%s)
step() { say "$1 ($(($(date +%s) - started)) s)"; }
building=$cache/building-$hash
rm -rf "$building"
mkdir -p "$building"
rootfs=$building/rootfs
buildlog=$building/build.log
trap 'status=$?; [ $status -eq 0 ] || { tail -n 30 "$buildlog" >&2; say "image build failed (log: $buildlog)"; }' EXIT

# ---- First stage: unpacked as real root (device nodes need it) ---------------
step "debootstrap, first stage (bookworm i386)"
debootstrap --arch=i386 --foreign --variant=minbase bookworm "$rootfs" "$mirror" >>"$buildlog" 2>&1

# ---- The rest runs i386 programs under qemu-i386 -----------------------------
# in_i386_namespace COMMAND...: runs COMMAND as root of a new user, mount and
# PID namespace (same user ids as outside) whose binfmt_misc instance runs
# i386 ELF programs with qemu-i386-static.
in_i386_namespace() {
  local go=$building/.go
  rm -f "$go"
  unshare --user --mount --pid --fork bash -c '
    while [ ! -e "$0" ]; do sleep 0.05; done
    set -e
    mkdir -p "$1/.binfmt"
    mount -t binfmt_misc binfmt_misc "$1/.binfmt"
    echo ":orv-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F" >"$1/.binfmt/register"
    shift
    exec "$@"' "$go" "$building" "$@" &
  local pid=$!
  while [ "$(readlink "/proc/$pid/ns/user")" = "$(readlink /proc/self/ns/user)" ]; do sleep 0.05; done
  # Every user id maps to itself: files keep their owners.
  echo "0 0 4294967295" >"/proc/$pid/uid_map"
  echo "0 0 4294967295" >"/proc/$pid/gid_map"
  touch "$go"
  wait "$pid"
}

# in_target SCRIPT: runs a shell script in the image, with /proc mounted.
in_target() {
  in_i386_namespace bash -c 'mount -t proc proc "$0/proc" && exec chroot "$0" /bin/sh -c "$1"' "$rootfs" "$1"
}

step "debootstrap, second stage (under qemu-i386)"
# No fsync after every file: a failed build is thrown away whole.
mkdir -p "$rootfs/etc/dpkg/dpkg.cfg.d"
echo force-unsafe-io >"$rootfs/etc/dpkg/dpkg.cfg.d/orv-unsafe-io"
# (As in a container: device nodes cannot be made here, the first stage made
# them.)
container=lxc in_i386_namespace chroot "$rootfs" /debootstrap/debootstrap --second-stage >>"$buildlog" 2>&1

step "packages (under qemu-i386)"
cp /etc/resolv.conf "$rootfs/etc/resolv.conf"
cat >"$rootfs/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
echo 'ja_JP.UTF-8 UTF-8' >"$rootfs/etc/locale.gen"
in_target '
  set -e
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends \
    wine wine32 xvfb xdotool x11-utils imagemagick python3 locales fonts-ipafont-gothic \
    unzip zip busybox-static procps
  locale-gen
  # The kernel is only fetched: its own scripts would make an initramfs
  # under emulation, which takes minutes; the image has its own, below.
  cd /tmp
  kernel=$(apt-cache depends linux-image-686 | sed -n "s/.*Depends: \(linux-image-[0-9].*\)/\1/p" | head -n 1)
  apt-get download "$kernel"
  apt-get clean
  rm -rf /var/lib/apt/lists/*
' >>"$buildlog" 2>&1

# ---- Our own init and a small initramfs of our own ---------------------------
step "initramfs"
# The kernel and its modules stay outside the root file system: the guest
# loads the few modules it needs from the initramfs.
kernel=$building/kernel
dpkg-deb -x "$rootfs"/tmp/linux-image-*.deb "$kernel"
rm -f "$rootfs"/tmp/linux-image-*.deb
[ -d "$kernel/lib/modules" ] || { mkdir -p "$kernel/lib"; mv "$kernel/usr/lib/modules" "$kernel/lib/"; }
kver=$(ls "$kernel/lib/modules" | head -n 1)
depmod -b "$kernel" "$kver"
mkdir -p "$rootfs/opt/orv"
cp "$here/guest-init" "$here/prepare-prefix.sh" "$win32/wine-session.sh" "$rootfs/opt/orv/"
chmod +x "$rootfs/opt/orv/guest-init"
ramfs=$building/initramfs
mkdir -p "$ramfs/bin" "$ramfs/lib/modules"
cp "$rootfs/bin/busybox" "$ramfs/bin/busybox"
cp "$here/initramfs-init" "$ramfs/init"
chmod +x "$ramfs/init"
: >"$ramfs/modules"
for module in virtio_pci virtio_blk ext4 9p 9pnet_virtio; do
  modprobe -d "$kernel" -S "$kver" --show-depends "$module" | while read -r kind file _; do
    [ "$kind" = insmod ] || continue
    name=$(basename "$file")
    grep -qx "$name" "$ramfs/modules" && continue
    cp "$file" "$ramfs/lib/modules/$name"
    echo "$name" >>"$ramfs/modules"
  done
done
(cd "$ramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$building/initrd.img"
cp "$kernel/boot/vmlinuz-$kver" "$building/vmlinuz"
rm -rf "$kernel" "$ramfs"

# ---- The disk ----------------------------------------------------------------
step "disk image"
rm -f "$rootfs/etc/resolv.conf" "$rootfs/etc/dpkg/dpkg.cfg.d/orv-unsafe-io"
echo orv-vm >"$rootfs/etc/hostname"
size_mb=$(( $(du -sm "$rootfs" | cut -f1) + 1024 ))
mke2fs -q -t ext4 -L orv-root -d "$rootfs" "$building/rootfs.img" "${size_mb}M" >>"$buildlog" 2>&1
rm -rf "$rootfs"

# ---- The Wine prefix, made once in the guest and kept in the image -----------
step "booting the image to make the Wine prefix"
ORV_VM_TIMEOUT=${ORV_VM_PREPARE_TIMEOUT:-900} bash "$here/boot.sh" "$building" prepare >>"$buildlog" 2>&1 &&
  debugfs -R "stat /opt/orv/wineprefix/.ready" "$building/rootfs.img" 2>/dev/null | grep -q Inode: ||
  die "the Wine prefix could not be made in the image"

rm -rf "$building/.go" "$building/.binfmt"
touch "$building/ready"
rm -rf "$image"
mv "$building" "$image"
# Images of older recipes are of no more use.
for old in "$cache"/*/; do
  [ "${old%/}" = "$image" ] || rm -rf "$old"
done
step "image ready in $image"
echo "$image"
