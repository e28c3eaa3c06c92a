#!/usr/bin/env bash
# Checks that machine-runs-32-bit.sh answers for the kernel alone while
# emulators are registered with binfmt_misc. Each case registers handlers in
# a binfmt_misc instance of its own (a user and mount namespace of its own),
# so the machine's handlers are never touched. The "emulator" is a script
# that exits with 42, as the probe itself does when it runs. Exits 77 (a
# skip) where the kernel gives no namespace its own binfmt_misc.
set -u
probe=$(cd "$(dirname "$0")" && pwd)/machine-runs-32-bit.sh
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
printf '#!/bin/sh\nexit 42\n' >"$dir/emulator"
chmod +x "$dir/emulator"
mkdir "$dir/binfmt"

# answer REGISTRATIONS: the probe's answer (yes/no) with these handlers
# registered (one "register" line each; "-NAME" disables NAME, "-" disables
# them all); "skip" when no binfmt_misc of our own can be had.
answer() {
  unshare --user --map-root-user --mount bash -c '
    mount -t binfmt_misc binfmt_misc "$1/binfmt" 2>/dev/null || { echo skip; exit; }
    for line in "${@:3}"; do
      case $line in
        -) echo 0 >"$1/binfmt/status" ;;
        -*) echo 0 >"$1/binfmt/${line#-}" ;;
        *) echo "$line" >"$1/binfmt/register" || { echo "cannot register $line"; exit; } ;;
      esac
    done
    if ORV_BINFMT_DIR="$1/binfmt" bash "$2" 2>/dev/null; then echo yes; else echo no; fi
  ' - "$dir" "$probe" "$@" 2>/dev/null || echo skip
}

kernel=$(answer)
[ "$kernel" = skip ] && { echo "SKIP no binfmt_misc of our own here"; exit 77; }
emulator=$dir/emulator
# qemu-user-static's handler for i386 programs, as Debian registers it.
debian=":qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$emulator:F"
broad=":broad:M::\x7fELF\x01::$emulator:F"

failed=0
# expected (the kernel's own answer, or no) | handlers
while IFS='|' read -r expected handlers; do
  read -r -a lines <<<"$handlers"
  for i in "${!lines[@]}"; do lines[i]=${lines[i]//DEBIAN/$debian}; lines[i]=${lines[i]//BROAD/$broad}; done
  want=$expected
  [ "$want" = kernel ] && want=$kernel
  got=$(answer "${lines[@]}")
  if [ "$got" = "$want" ]; then echo "PASS ${handlers:-no handler}"; else
    echo "FAIL ${handlers:-no handler}: answered $got, expected $want"; failed=1; fi
done <<EOF
kernel|DEBIAN
no|BROAD
no|DEBIAN BROAD
kernel|BROAD -broad
kernel|BROAD -
no|:abi:M:8:\x01::$emulator:F
kernel|:abi:M:8:\x02::$emulator:F
kernel|:ext:E::pptx::$emulator:F
EOF
echo "(this kernel runs 32-bit programs itself: $kernel)"
exit $failed
