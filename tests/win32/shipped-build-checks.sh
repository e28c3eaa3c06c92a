# Sourced by run-wine-tests.sh: builds the shipped 32-bit program and checks
# its binaries as they are, whichever build then runs under Wine.

# build_tree DIR TOOLCHAIN: configures and builds one Windows tree, with the
# Wine tests' driver and archiver double beside the program.
build_tree() {
  cmake -S "$root" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" \
    -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >>"$work/build.log" 2>&1 &&
    cmake --build "$1" -j2 >>"$work/build.log" 2>&1
}

objdump32=i686-w64-mingw32-objdump

# exports DLL: its exported names, sorted, one a line.
exports() {
  "$objdump32" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^\s*\[\s*[0-9]*\] //p' | LC_ALL=C sort
}

# 32-bit x86 code, as the shipped program and its libraries must be.
check_machine_type() {
  local f ok=1
  for f in "$@"; do
    if ! "$objdump32" -f "$f" 2>/dev/null | grep -q '^architecture: i386,' ||
       ! "$objdump32" -f "$f" 2>/dev/null | grep -q 'file format pei-i386'; then
      echo "    $(basename "$f") is not 32-bit x86 code"; ok=0
    elif command -v file >/dev/null && ! file -b "$f" | grep -q '^PE32 .*Intel 80386'; then
      echo "    $(basename "$f"): $(file -b "$f")"; ok=0
    fi
  done
  if [ $ok = 1 ]; then pass win32-machine-i386; else fail win32-machine-i386 "see above"; fi
}

# The names a caller binds by, undecorated (no _ prefix, no @N suffix).
check_exports() {
  local unzip_names got
  unzip_names=$(printf '%s\n' UzpVersion Wiz_Grep Wiz_Init Wiz_NoPrinting Wiz_SetOpts \
    Wiz_SingleEntryUnzip Wiz_Unzip Wiz_UnzipToMemory Wiz_Validate)
  got=$(exports "$build32/UNZIP32.DLL")
  if [ "$got" = "$unzip_names" ]; then pass win32-unzip32-exports
  else fail win32-unzip32-exports "exports ${got//$'\n'/ }"; fi
  got=$(exports "$build32/7-zip32.dll")
  if [ "$got" = SevenZip ]; then pass win32-7zip32-exports
  else fail win32-7zip32-exports "exports ${got//$'\n'/ }"; fi
}

# Nothing that a bare Windows lacks (MinGW runtimes, zlib) is imported.
check_imports() {
  local f dll ok=1 allowed
  allowed=$(sed '/^#/d; /^$/d' "$root/cmake/windows-system-dlls.txt")
  for f in "$@"; do
    while read -r dll; do
      grep -qxF -- "${dll,,}" <<<"$allowed" || { echo "    $(basename "$f") imports $dll"; ok=0; }
    done < <("$objdump32" -p "$f" | sed -n 's/^\s*DLL Name: //p')
  done
  if [ $ok = 1 ]; then pass win32-system-imports-only; else fail win32-system-imports-only "see above"; fi
}

# The archiver records' size checks are compiled in, for a 32-bit target.
check_record_sizes() {
  if i686-w64-mingw32-g++ -std=c++20 -fsyntax-only -I"$root" -x c++ - >"$work/records.log" 2>&1 <<'CPP'
#include "abi/archiver_abi.h"
#if !defined(_WIN32) || !defined(__i386__)
#error the record size checks are not compiled for this target
#endif
CPP
  then pass win32-record-sizes
  else sed 's/^/    /' "$work/records.log" | head -n 20; fail win32-record-sizes "do not compile"; fi
}

# check_shipped_build: builds $build32 and checks it; fails when it does not build.
check_shipped_build() {
  echo "== Building the 32-bit program in $build32"
  if ! build_tree "$build32" mingw-i686.cmake; then
    tail -n 40 "$work/build.log"
    fail build-win32 "the 32-bit program does not build"
    return 1
  fi
  pass build-win32
  local binaries=("$build32/Orvindalmquessa.exe" "$build32/UNZIP32.DLL" "$build32/7-zip32.dll")
  check_machine_type "${binaries[@]}"
  check_exports
  check_imports "${binaries[@]}"
  check_record_sizes
}
