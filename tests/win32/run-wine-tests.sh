#!/usr/bin/env bash
# Runs the Windows program for real under Wine, as a Japanese Windows user
# would, and checks the shipped 32-bit build.
#
# The shipped program is 32-bit (build-win32). Its binaries are checked as
# they are: machine type, exported names, imported DLLs, and that the
# archiver record layouts hold. The same sources are built 64-bit
# (build-win64) and run under 64-bit Wine, which runs on any x86-64 Linux;
# 32-bit Wine needs a kernel that runs 32-bit code. The Wine prefix is made
# afresh, with the ANSI code page 932, on a virtual display, and the program
# is driven through its message boxes by tests/win32/driver.cpp. Ends with
# "N passed, M failed" and a non-zero status when anything failed.
#
#   tests/win32/run-wine-tests.sh
#     build folders: build-win32 and build-win64, or $ORV_WIN32_BUILD and
#     $ORV_WIN64_BUILD; Wine: /usr/lib/wine/wine64, or $ORV_WINE64 (with
#     $ORV_WINESERVER64)
#
# Screenshots of the message boxes and of the window left open after an
# error are saved in build-win64/artifacts/.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build32=${ORV_WIN32_BUILD:-$root/build-win32}
build=${ORV_WIN64_BUILD:-$root/build-win64}
here=$root/tests/win32
work=$build/wine-tests
artifacts=$build/artifacts
log=$work/wine.log
wine=${ORV_WINE64:-/usr/lib/wine/wine64}
wineserver=${ORV_WINESERVER64:-/usr/lib/wine/wineserver64}
run_started=$(date +%s)

passed=0
failed=0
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

cleanup() {
  if [ -n "$server_started" ]; then "$wineserver" -k >/dev/null 2>&1; server_started=""; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  xvfb_pid=""
}
finish() {
  cleanup
  echo "   (whole run $(($(date +%s) - run_started)) s)"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work" "$artifacts"

# build_tree DIR TOOLCHAIN: configures and builds one Windows tree.
build_tree() {
  cmake -S "$root" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" \
    -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >>"$work/build.log" 2>&1 &&
    cmake --build "$1" -j2 >>"$work/build.log" 2>&1
}

# ---- The shipped 32-bit build, checked as it is ------------------------------
echo "== Building the 32-bit program in $build32"
if build_tree "$build32" mingw-i686.cmake; then
  pass build-win32
  objdump32=i686-w64-mingw32-objdump
  binaries32=("$build32/Orvindalmquessa.exe" "$build32/UNZIP32.DLL" "$build32/7-zip32.dll")

  # 32-bit x86 code, as the shipped program and its libraries must be.
  ok=1
  for f in "${binaries32[@]}"; do
    if ! "$objdump32" -f "$f" 2>/dev/null | grep -q '^architecture: i386,' ||
       ! "$objdump32" -f "$f" 2>/dev/null | grep -q 'file format pei-i386'; then
      echo "    $(basename "$f") is not 32-bit x86 code"; ok=0
    elif command -v file >/dev/null && ! file -b "$f" | grep -q '^PE32 .*Intel 80386'; then
      echo "    $(basename "$f"): $(file -b "$f")"; ok=0
    fi
  done
  if [ $ok = 1 ]; then pass win32-machine-i386; else fail win32-machine-i386 "see above"; fi

  # exports DLL: its exported names, sorted, one a line.
  exports() {
    "$objdump32" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
      sed -n 's/^\s*\[\s*[0-9]*\] //p' | LC_ALL=C sort
  }
  # The names a caller binds by, undecorated (no _ prefix, no @N suffix).
  unzip_names=$(printf '%s\n' UzpVersion Wiz_Grep Wiz_Init Wiz_NoPrinting Wiz_SetOpts \
    Wiz_SingleEntryUnzip Wiz_Unzip Wiz_UnzipToMemory Wiz_Validate)
  got=$(exports "$build32/UNZIP32.DLL")
  if [ "$got" = "$unzip_names" ]; then pass win32-unzip32-exports
  else fail win32-unzip32-exports "exports $(echo $got)"; fi
  got=$(exports "$build32/7-zip32.dll")
  if [ "$got" = SevenZip ]; then pass win32-7zip32-exports
  else fail win32-7zip32-exports "exports $(echo $got)"; fi

  # Nothing that a bare Windows lacks (MinGW runtimes, zlib) is imported.
  ok=1
  for f in "${binaries32[@]}"; do
    while read -r dll; do
      case "${dll,,}" in
        kernel32.dll|user32.dll|gdi32.dll|shell32.dll|advapi32.dll|msvcrt.dll) ;;
        *) echo "    $(basename "$f") imports $dll"; ok=0 ;;
      esac
    done < <("$objdump32" -p "$f" | sed -n 's/^\s*DLL Name: //p')
  done
  if [ $ok = 1 ]; then pass win32-system-imports-only; else fail win32-system-imports-only "see above"; fi

  # The archiver records' size checks are compiled in, for a 32-bit target.
  if i686-w64-mingw32-g++ -std=c++20 -fsyntax-only -I"$root" -x c++ - >"$work/records.log" 2>&1 <<'EOF'
#include "archive/archiver_abi.h"
#if !defined(_WIN32) || !defined(__i386__)
#error the record size checks are not compiled for this target
#endif
EOF
  then pass win32-record-sizes
  else sed 's/^/    /' "$work/records.log" | head -n 20; fail win32-record-sizes "do not compile"; fi
else
  tail -n 40 "$work/build.log"
  fail build-win32 "the 32-bit program does not build"
fi

# ---- The 64-bit build of the same sources, run under Wine --------------------
echo "== Building the 64-bit test tree in $build"
if ! build_tree "$build" mingw-x86_64.cmake; then
  tail -n 40 "$work/build.log"
  fail build-win64 "the 64-bit tree does not build"
  finish
fi
program=$build/Orvindalmquessa.exe
unzip_dll=$build/UNZIP32.DLL
sevenzip_dll=$build/7-zip32.dll
driver=$build/test-tools/driver.exe
fake_sevenzip=$build/test-tools/fake-7zip/7-zip32.dll
for f in "$program" "$unzip_dll" "$sevenzip_dll" "$driver" "$fake_sevenzip"; do
  [ -f "$f" ] || { fail build-win64 "$f was not built"; finish; }
done
pass build-win64

# ---- Wine on a virtual display, in Japanese --------------------------------
for tool in "$wine" "$wineserver"; do
  [ -x "$tool" ] || { fail wine "$tool is missing (Debian package wine64)"; finish; }
done
for tool in Xvfb import localedef; do
  command -v "$tool" >/dev/null || { fail wine "$tool is missing"; finish; }
done

if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
  # A private copy of the locale: nothing system-wide changes.
  mkdir -p "$build/locale"
  if [ ! -d "$build/locale/ja_JP.UTF-8" ] &&
     ! localedef -i ja_JP -f UTF-8 "$build/locale/ja_JP.UTF-8" >>"$log" 2>&1; then
    fail locale "cannot build the ja_JP.UTF-8 locale"
    finish
  fi
  export LOCPATH=$build/locale
fi
# Wine takes the Windows locale, and so the ANSI code page, from this.
# (This shell cannot load the private copy itself and would say so.)
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null

# Xvfb picks a free display itself and writes its number when it is ready,
# so that runs side by side never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >>"$log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display_number=$(tr -dc 0-9 <"$work/display")
[ -n "$display_number" ] || { fail wine "Xvfb did not start"; finish; }
export DISPLAY=":$display_number"

export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINELOADER=$wine WINESERVER=$wineserver
export WINEDEBUG=${ORV_WINEDEBUG:--all}
# No Mono or Gecko installer dialog while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
echo "== Making the Wine prefix"
started=$(date +%s)
# The server that makes the prefix; the cases get one of their own below.
if ! "$wineserver" -p >>"$log" 2>&1; then fail wine "wineserver does not start"; finish; fi
server_started=1
if ! timeout 180 "$wine" wineboot --init >>"$log" 2>&1; then
  tail -n 20 "$log"
  fail wine "the Wine prefix could not be made"
  finish
fi
# The Japanese faces the program and the message boxes ask for come from the
# IPA fonts, copied into the prefix. No crash dialog if a program dies. A
# virtual desktop, so that Wine draws the captions the screenshots show.
fonts_dir=/usr/share/fonts/opentype/ipafont-gothic
if [ -f "$fonts_dir/ipagp.ttf" ] && [ -f "$fonts_dir/ipag.ttf" ]; then
  cp "$fonts_dir/ipagp.ttf" "$fonts_dir/ipag.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
else
  echo "   (no IPA fonts in $fonts_dir: Japanese text may show as boxes; package fonts-ipafont-gothic)"
fi
# Caption buttons are drawn from Marlett, which Wine does not find here by
# itself.
[ -f /usr/share/wine/fonts/marlett.ttf ] &&
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"MS UI Gothic"="IPAPGothic"\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ ゴシック"="IPAGothic"\r\n'
} | iconv -f UTF-8 -t UTF-16 >"$work/settings.reg"
# Z: is the Unix root in every prefix.
if ! timeout 120 "$wine" regedit /S "Z:${work//\//\\}\\settings.reg" >>"$log" 2>&1; then
  fail wine "the prefix settings could not be written"
  finish
fi
# The desktop made while the prefix was set up is not a virtual one. End it
# with its server (which saves the registry), and start the one server that
# all cases share: each program start is quicker with it.
"$wineserver" -k >>"$log" 2>&1
"$wineserver" -w >>"$log" 2>&1
if ! "$wineserver" -p >>"$log" 2>&1; then server_started=""; fail wine "wineserver does not start"; finish; fi
echo "   prefix ready in $(($(date +%s) - started)) s"

drive_c=$WINEPREFIX/drive_c
system32=$drive_c/windows/system32

# ---- Helpers ----------------------------------------------------------------
# A case's folders: C:\orv\<case>\app (the program) and C:\orv\<case>\decks.
case_dir() { echo "$drive_c/orv/$1"; }
win_dir() { echo "C:\\orv\\$1"; }
new_case() {
  rm -rf "$(case_dir "$1")"
  mkdir -p "$(case_dir "$1")/app" "$(case_dir "$1")/decks"
  cp "$program" "$(case_dir "$1")/app/"
}

# Pictures the screen whenever the driver stops at a box or at the open
# window, one name per stop, until the driver ($1, a pid) ends.
pause_file_win='C:\orv\pause.txt'
pause_file=$drive_c/orv/pause.txt
screenshots() {
  local driver_pid=$1 shot
  shift
  for shot in "$@"; do
    while [ ! -e "$pause_file" ] && kill -0 "$driver_pid" 2>/dev/null; do sleep 0.2; done
    [ -e "$pause_file" ] || return
    sleep 1
    import -display "$DISPLAY" -window root "$artifacts/$shot.png" >>"$log" 2>&1
    rm -f "$pause_file"
  done
}

# run_driver CASE ANSWERS [ARGUMENT...]: runs the program from C:\orv\CASE\app
# through the driver; its report goes to $work/CASE.out. With $shots set to
# picture names, the screen is pictured at each box (and at the open window)
# in turn. $exe names the program file when it is not Orvindalmquessa.exe.
shots=""
run_driver() {
  local name=$1 answers=$2 pause=()
  shift 2
  rm -f "$pause_file"
  [ -z "$shots" ] || pause=(--pause-file "$pause_file_win")
  (cd "$(case_dir "$name")/decks" &&
     timeout 120 "$wine" "$driver" --answers "$answers" --timeout 60 "${pause[@]}" -- \
       "$(win_dir "$name")\\app\\${exe:-Orvindalmquessa.exe}" "$@" >"$work/$name.out" 2>>"$log") &
  local driver_pid=$!
  # shellcheck disable=SC2086 # one word per picture
  [ -z "$shots" ] || screenshots "$driver_pid" $shots
  wait "$driver_pid"
}

# expect_report CASE LINE...: the driver's report is exactly these lines.
expect_report() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$work/$name.expected"
  if diff -u "$work/$name.expected" "$work/$name.out" >"$work/$name.diff"; then
    return 0
  fi
  sed 's/^/    /' "$work/$name.diff"
  return 1
}

# expect_bytes FILE HEXBYTES: the file holds exactly these bytes.
expect_bytes() {
  local actual
  [ -f "$1" ] || { echo "    $1 was not written"; return 1; }
  actual=$(od -An -v -tx1 "$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$actual" = "$2" ] && return 0
  echo "    $1:"
  echo "      expected: $2"
  echo "      actual:   $actual"
  return 1
}

hex() { printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
header() { hex "############### Slide $1 ###############"; }
crlf="0d 0a"

deck() { python3 "$here/make_deck.py" "$@"; }

tab=$'\t'
app="Orvindalmquessa"
usage_text="pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。"
reject_text="pptxファイル(PowerPoint 2007形式)以外には対応できません。"
ask_tail=".txtはすでに存在しますが、上書きしますか?"
box() { local IFS=$tab; echo "dialog${tab}$*"; }

# ---- Cases ------------------------------------------------------------------
echo "== Cases"

# The ANSI code page is the Japanese one.
acp=$(timeout 60 "$wine" "$driver" --acp 2>>"$log" | tr -d '\r')
if [ "$acp" = "acp 932" ]; then pass code-page-932; else fail code-page-932 "got '$acp'"; fi

# No argument: only the usage message, then the program ends by itself.
new_case usage
shots="message-box" run_driver usage ""
if expect_report usage "$(box "$app" "$usage_text" OK - ok)" "exit 0"; then
  pass usage-message
else
  fail usage-message "unexpected boxes"
fi

# The boxes' caption comes from the executable's name: cut at its first ".",
# lower-cased from its second byte on by the system's rules, the first byte
# kept even when it leads a double-byte character. In アプリ (83 41 83 76
# 83 8A) the lone second byte 41 is an "A" to those rules and becomes 61,
# giving ヂプリ.
name=title
new_case "$name"
mv "$(case_dir "$name")/app/Orvindalmquessa.exe" "$(case_dir "$name")/app/アプリ.V2.exe"
exe=アプリ.V2.exe run_driver "$name" ""
if expect_report "$name" "$(box "ヂプリ" "$usage_text" OK - ok)" "exit 0"; then
  pass title-from-executable-name
else
  fail title-from-executable-name "unexpected caption"
fi

# a.pptx, b.ppt, c.pptx with the package as shipped (both libraries beside
# the program): deck a, the rejection for b, deck c; CP932 output bytes.
name="batch"
new_case "$name"
cp "$sevenzip_dll" "$unzip_dll" "$(case_dir "$name")/app/"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'あ Hello|World' - '@9'
deck "$decks/c.pptx" 'Third|'
cp "$decks/a.pptx" "$decks/b.ppt"
run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx" "$(win_dir "$name")\\decks\\b.ppt" \
  "$(win_dir "$name")\\decks\\c.pptx"
ok=1
expect_report "$name" "$(box "$app" "$reject_text" OK - ok)" "exit 0" || ok=0
expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf 82 a0 $(hex ' Hello') $crlf $(hex World) $crlf $crlf $(header 2) $crlf $crlf $(header 3) $crlf $(hex '[Orvindalmquessa error: notesSlide*.xml is not found.]') $crlf" || ok=0
expect_bytes "$decks/c.pptx.txt" "$(header 1) $crlf $(hex Third) $crlf $crlf $crlf" || ok=0
[ ! -e "$decks/b.ppt.txt" ] || { echo "    b.ppt.txt was written"; ok=0; }
[ ! -e "$(case_dir "$name")/app/temp_orvindalmquessa" ] || { echo "    scratch folder left"; ok=0; }
if [ $ok = 1 ]; then pass three-arguments; else fail three-arguments "see above"; fi

# The overwrite question, answered OK and then Cancel.
for answer in ok cancel; do
  name=overwrite-$answer
  new_case "$name"
  cp "$unzip_dll" "$(case_dir "$name")/app/"
  decks=$(case_dir "$name")/decks
  deck "$decks/a.pptx" 'New'
  printf 'old\r\n' >"$decks/a.pptx.txt"
  shots=""
  [ "$answer" = ok ] && shots=confirm-box
  shots=$shots run_driver "$name" $answer "$(win_dir "$name")\\decks\\a.pptx"
  shots=""
  ok=1
  expect_report "$name" \
    "$(box 警告 "$(win_dir "$name")\\decks\\a.pptx$ask_tail" "OK/キャンセル" icon $answer)" \
    "exit 0" || ok=0
  if [ $answer = ok ]; then
    expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex New) $crlf $crlf" || ok=0
  else
    expect_bytes "$decks/a.pptx.txt" "$(hex old) $crlf" || ok=0
  fi
  [ ! -e "$(case_dir "$name")/app/temp_orvindalmquessa" ] || { echo "    scratch folder left"; ok=0; }
  if [ $ok = 1 ]; then pass "overwrite-answered-$answer"; else fail "overwrite-answered-$answer" "see above"; fi
done

# An error stops the batch: the error box with the "." added, later decks
# untouched, and the window left open until it is closed.
name=error-stops-batch
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
decks=$(case_dir "$name")/decks
deck "$decks/d1.pptx" 'One'
deck "$decks/d2.pptx" 'Two' '!'
deck "$decks/d3.pptx" 'Three'
shots="error-box window-after-error" run_driver "$name" "" "$(win_dir "$name")\\decks\\d1.pptx" \
  "$(win_dir "$name")\\decks\\d2.pptx" "$(win_dir "$name")\\decks\\d3.pptx"
ok=1
expect_report "$name" "$(box "$app" "カウント文字列不正エラー." OK icon ok)" "window open" "exit 0" || ok=0
expect_bytes "$decks/d1.pptx.txt" "$(header 1) $crlf $(hex One) $crlf $crlf" || ok=0
for untouched in d2.pptx.txt d3.pptx.txt; do
  [ ! -e "$decks/$untouched" ] || { echo "    $untouched was written"; ok=0; }
done
# The stopped run leaves its scratch folder for the next start to find.
[ -d "$(case_dir "$name")/app/temp_orvindalmquessa" ] || { echo "    scratch folder removed"; ok=0; }
if [ $ok = 1 ]; then pass error-stops-batch; else fail error-stops-batch "see above"; fi

# 7-zip32.dll only in the system folder: the 7-zip32 route, with its command.
name=sevenzip-in-system-folder
new_case "$name"
decks=$(case_dir "$name")/decks
deck "$decks/a b.pptx" 'Spaced'
cp "$fake_sevenzip" "$system32/7-zip32.dll"
run_driver "$name" "" "$(win_dir "$name")\\decks\\a b.pptx"
rm -f "$system32/7-zip32.dll"
ok=1
expect_report "$name" \
  "$(box "7-zip32.dllより" "test archiver ERROR: x \"$(win_dir "$name")\\decks\\a b.pptx\" -o\"$(win_dir "$name")\\app\\temp_orvindalmquessa\"" OK - ok)" \
  "exit 0" || ok=0
expect_bytes "$decks/a b.pptx.txt" "" || ok=0
if [ $ok = 1 ]; then pass sevenzip-route-from-system-folder; else fail sevenzip-route-from-system-folder "see above"; fi

# The same with our own 7-zip32.dll, and no UNZIP32.DLL anywhere: the deck
# comes out whole, so the 7-zip32 route unpacked it.
name=sevenzip-unpacks
new_case "$name"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'Seven|Zip'
cp "$sevenzip_dll" "$system32/7-zip32.dll"
run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx"
rm -f "$system32/7-zip32.dll"
ok=1
expect_report "$name" "exit 0" || ok=0
expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Seven) $crlf $(hex Zip) $crlf $crlf" || ok=0
if [ $ok = 1 ]; then pass sevenzip-route-unpacks; else fail sevenzip-route-unpacks "see above"; fi

# 7-zip32.dll in none of the three folders, though on the library search
# path: the UnZip route, and the copy on the path is never loaded.
name=unzip-route
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
mkdir -p "$(case_dir "$name")/on-path"
cp "$fake_sevenzip" "$(case_dir "$name")/on-path/"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'Un|Zip'
WINEPATH="$(win_dir "$name")\\on-path" run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx"
ok=1
expect_report "$name" "exit 0" || ok=0
expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Un) $crlf $(hex Zip) $crlf $crlf" || ok=0
if [ $ok = 1 ]; then pass unzip-route-without-sevenzip; else fail unzip-route-without-sevenzip "see above"; fi

# A 7-zip32.dll that cannot be loaded stops the batch; UnZip is not tried.
name=sevenzip-unloadable
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
printf 'not a library\r\n' >"$(case_dir "$name")/app/7-zip32.dll"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'A'
deck "$decks/b.pptx" 'B'
run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx" "$(win_dir "$name")\\decks\\b.pptx"
ok=1
expect_report "$name" "$(box "$app" "7-zip32.dllが見つかりません。." OK icon ok)" "window open" "exit 0" || ok=0
for untouched in a.pptx.txt b.pptx.txt; do
  [ ! -e "$decks/$untouched" ] || { echo "    $untouched was written"; ok=0; }
done
if [ $ok = 1 ]; then pass sevenzip-unloadable-stops; else fail sevenzip-unloadable-stops "see above"; fi

# A 7-zip32.dll without the SevenZip entry point (here a copy of UNZIP32.DLL)
# stops the batch with the route's own error and the report so far (empty).
name=sevenzip-no-entry-point
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
cp "$unzip_dll" "$(case_dir "$name")/app/7-zip32.dll"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'A'
run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx"
ok=1
expect_report "$name" "$(box "$app" "7-zip32.dll エラー:." OK icon ok)" "window open" "exit 0" || ok=0
[ ! -e "$decks/a.pptx.txt" ] || { echo "    a.pptx.txt was written"; ok=0; }
if [ $ok = 1 ]; then pass sevenzip-without-entry-point; else fail sevenzip-without-entry-point "see above"; fi

# No archiver at all: the first deck stops the batch.
name=no-archiver
new_case "$name"
decks=$(case_dir "$name")/decks
deck "$decks/a.pptx" 'A'
deck "$decks/b.pptx" 'B'
run_driver "$name" "" "$(win_dir "$name")\\decks\\a.pptx" "$(win_dir "$name")\\decks\\b.pptx"
ok=1
expect_report "$name" "$(box "$app" "UNZIP32.DLLがインストールされていません。." OK icon ok)" \
  "window open" "exit 0" || ok=0
for untouched in a.pptx.txt b.pptx.txt; do
  [ ! -e "$decks/$untouched" ] || { echo "    $untouched was written"; ok=0; }
done
if [ $ok = 1 ]; then pass no-archiver-stops; else fail no-archiver-stops "see above"; fi

# UNZIP32.DLL reports through the program's print callback: a "deck" that is
# no archive gives a report with "error" in it, shown without stopping the
# batch; the target folder was made first, so an empty output is written.
name=unzip-reports-error
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
decks=$(case_dir "$name")/decks
printf 'not an archive\r\n' >"$decks/bad.pptx"
deck "$decks/good.pptx" 'Good'
run_driver "$name" "" "$(win_dir "$name")\\decks\\bad.pptx" "$(win_dir "$name")\\decks\\good.pptx"
ok=1
report=$(head -n 1 "$work/$name.out")
case "$report" in
  "dialog${tab}Zip32.dllからの情報${tab}"*error*"${tab}OK${tab}-${tab}ok") ;;
  *) echo "    first line: $report"; ok=0 ;;
esac
[ "$(tail -n +2 "$work/$name.out")" = "exit 0" ] || { sed 's/^/    /' "$work/$name.out"; ok=0; }
expect_bytes "$decks/bad.pptx.txt" "" || ok=0
expect_bytes "$decks/good.pptx.txt" "$(header 1) $crlf $(hex Good) $crlf $crlf" || ok=0
if [ $ok = 1 ]; then pass unzip-print-callback-report; else fail unzip-print-callback-report "see above"; fi

# Japanese folder and file names whose second bytes are 0x5C ("\") in CP932:
# the program folder, the scratch folder, the deck and its question.
name=表ソ
new_case "$name"
cp "$unzip_dll" "$(case_dir "$name")/app/"
decks=$(case_dir "$name")/decks
deck "$decks/資料ソ.pptx" 'ソース'
printf 'old\r\n' >"$decks/資料ソ.pptx.txt"
run_driver "$name" ok "$(win_dir "$name")\\decks\\資料ソ.pptx"
ok=1
expect_report "$name" \
  "$(box 警告 "$(win_dir "$name")\\decks\\資料ソ.pptx$ask_tail" "OK/キャンセル" icon ok)" "exit 0" || ok=0
expect_bytes "$decks/資料ソ.pptx.txt" "$(header 1) $crlf $(hex "$(printf 'ソース' | iconv -f UTF-8 -t CP932)") $crlf $crlf" || ok=0
[ ! -e "$(case_dir "$name")/app/temp_orvindalmquessa" ] || { echo "    scratch folder left"; ok=0; }
if [ $ok = 1 ]; then pass double-byte-paths; else fail double-byte-paths "see above"; fi

# The fixture decks against their expectations, converted to code page 932:
# on each route, as shipped (7-zip32.dll beside the program) and with
# UNZIP32.DLL alone.
for route in sevenzip unzip; do
  name=fixtures-$route
  new_case "$name"
  cp "$unzip_dll" "$(case_dir "$name")/app/"
  [ $route = sevenzip ] && cp "$sevenzip_dll" "$(case_dir "$name")/app/"
  decks=$(case_dir "$name")/decks
  fixture_args=()
  for f in "$root"/tests/fixtures/*.pptx; do
    [ -f "$f.expected.txt" ] || continue
    cp "$f" "$decks/"
    fixture_args+=("$(win_dir "$name")\\decks\\$(basename "$f")")
  done
  if [ ${#fixture_args[@]} -eq 0 ]; then
    fail "fixture-decks-$route" "no fixture decks found"
    continue
  fi
  run_driver "$name" "" "${fixture_args[@]}"
  ok=1
  expect_report "$name" "exit 0" || ok=0
  for f in "$root"/tests/fixtures/*.pptx; do
    [ -f "$f.expected.txt" ] || continue
    out=$decks/$(basename "$f").txt
    if [ ! -f "$out" ]; then
      echo "    $(basename "$out") was not written"; ok=0
    elif ! python3 "$here/compare_cp932.py" "$f.expected.txt" "$out" >"$work/$name.compare" 2>&1; then
      echo "    $(basename "$out"):"; cat "$work/$name.compare"; ok=0
    elif [ $route = sevenzip ] && [ -s "$work/$name.compare" ]; then
      echo "    $(basename "$out"):"; cat "$work/$name.compare"
    fi
  done
  if [ $ok = 1 ]; then pass "fixture-decks-$route (${#fixture_args[@]})"; else fail "fixture-decks-$route" "see above"; fi
done

# The pictures were taken and are real images.
for shot in message-box confirm-box error-box window-after-error; do
  if [ -s "$artifacts/$shot.png" ]; then pass "screenshot-$shot"; else fail "screenshot-$shot" "not taken"; fi
done

finish
