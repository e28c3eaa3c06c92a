#!/usr/bin/env bash
# Succeeds when this machine's kernel runs 32-bit x86 Linux programs itself,
# found out by running one: a 96-byte static program that only exits with
# status 42. A kernel without 32-bit support refuses it ("Exec format
# error"), whatever 32-bit files are installed, so nothing on disk can tell
# this instead. It needs no 32-bit library, and so works before any package
# is installed. (A temporary folder that allows no programs reads as
# "cannot".)
#
# An emulator registered with binfmt_misc (qemu-i386 from qemu-user-static)
# would run the program too, and that is not the support the Windows tests
# need. Such handlers match the ELF identification bytes, which the kernel's
# own loader reads only in part: the probe sets its ABI version byte, which
# the loader ignores and the usual handlers require to be 0. A handler that
# would still take the probe makes the answer "cannot", as it cannot be told
# from the kernel.
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
probe=$dir/exit42
# ELF header (32-bit, little-endian, ABI version 1, i386 executable, entry
# 0x08048054), one loadable segment of the whole file at 0x08048000, then
# the code:
#   mov eax, 1 ; mov ebx, 42 ; int 0x80        (the exit system call)
{
  printf '\x7fELF\x01\x01\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00'
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
  printf '\x00\x00\x00\x00'
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
} >"$probe"
chmod +x "$probe"

# handler_takes_probe [BINFMT_DIR]: succeeds when an enabled binfmt_misc
# handler's magic matches the probe (under its mask, at its offset).
handler_takes_probe() {
  local binfmt=${1:-/proc/sys/fs/binfmt_misc} entry line state offset magic mask i
  [ "$(cat "$binfmt/status" 2>/dev/null)" = enabled ] || return 1
  local bytes
  read -r -a bytes <<<"$(od -An -v -tx1 "$probe" | tr '\n' ' ')"
  for entry in "$binfmt"/*; do
    case ${entry##*/} in register | status) continue ;; esac
    state="" offset=0 magic="" mask=""
    while read -r line; do
      case $line in
        enabled | disabled) state=$line ;;
        "offset "*) offset=${line#offset } ;;
        "magic "*) magic=${line#magic } ;;
        "mask "*) mask=${line#mask } ;;
      esac
    done <"$entry"
    # A handler by file name extension has no magic; the probe's name has none.
    [ "$state" = enabled ] && [ -n "$magic" ] || continue
    local matches=1
    for ((i = 0; i < ${#magic} / 2; i++)); do
      local byte=${bytes[offset + i]:-}
      [ -n "$byte" ] || { matches=0; break; }
      local m=ff
      [ -z "$mask" ] || m=${mask:2*i:2}
      if (((0x$byte & 0x$m) != (0x${magic:2*i:2} & 0x$m))); then matches=0; break; fi
    done
    [ $matches = 1 ] && return 0
  done
  return 1
}

if handler_takes_probe "${ORV_BINFMT_DIR:-}"; then  # (another folder: for its test)
  echo "machine-runs-32-bit: an emulator registered with binfmt_misc would run i386 programs; taken as no 32-bit support" >&2
  exit 1
fi
"$probe" 2>/dev/null
[ $? -eq 42 ]
