#!/usr/bin/env bash
# Succeeds when this machine runs 32-bit x86 Linux programs, found out by
# running one: a 96-byte static program that only exits with status 42. A
# kernel without 32-bit support refuses it ("Exec format error"), whatever
# 32-bit files are installed, so nothing on disk can tell this instead. It
# needs no 32-bit library, and so works before any package is installed. (A
# temporary folder that allows no programs reads as "cannot".)
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
probe=$dir/exit42
# ELF header (32-bit, little-endian, i386 executable, entry 0x08048054), one
# loadable segment of the whole file at 0x08048000, then the code:
#   mov eax, 1 ; mov ebx, 42 ; int 0x80        (the exit system call)
{
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
  printf '\x00\x00\x00\x00'
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
} >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
[ $? -eq 42 ]
