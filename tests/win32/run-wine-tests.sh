#!/usr/bin/env bash
# Runs the Windows program for real under Wine, as a Japanese Windows user
# would: builds the 32-bit Windows tree, makes a throwaway Wine prefix with
# the ANSI code page 932 on a virtual display, and drives the program through
# its message boxes with tests/win32/driver.cpp. Ends with "N passed, M failed"
# and a non-zero status when anything failed.
#
#   tests/win32/run-wine-tests.sh     (build folder: build-win32, or $ORV_WIN32_BUILD)
#
# Screenshots of a message box and of the window left open after an error
# are saved in <build>/artifacts/.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORV_WIN32_BUILD:-$root/build-win32}
here=$root/tests/win32
work=$build/wine-tests
artifacts=$build/artifacts
log=$work/wine.log

passed=0
failed=0
xvfb_pid=""

pass() {
  echo "PASS $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  xvfb_pid=""
}
finish() {
  cleanup
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work" "$artifacts"

# ---- Build ----------------------------------------------------------------
echo "== Building the Windows tree in $build"
if ! cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >"$work/build.log" 2>&1 ||
   ! cmake --build "$build" -j2 >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  fail build "the Windows tree does not build"
  finish
fi
program=$build/Orvindalmquessa.exe
unzip_dll=$build/UNZIP32.DLL
sevenzip_dll=$build/7-zip32.dll
driver=$build/test-tools/driver.exe
fake_sevenzip=$build/test-tools/fake-7zip/7-zip32.dll
for f in "$program" "$unzip_dll" "$sevenzip_dll" "$driver" "$fake_sevenzip"; do
  [ -f "$f" ] || { fail build "$f was not built"; finish; }
done
pass build

# ---- Wine on a virtual display, in Japanese --------------------------------
# Wine runs 32-bit x86 Linux code. Where the kernel cannot run it itself, an
# installed qemu-i386-static is registered to run it, when we may.
can_run_i386() { /lib/ld-linux.so.2 --version >/dev/null 2>&1; }
if ! can_run_i386; then
  qemu=$(command -v qemu-i386-static || true)
  if [ -n "$qemu" ] && [ "$(id -u)" -eq 0 ]; then
    [ -e /proc/sys/fs/binfmt_misc/register ] ||
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null
    [ -e /proc/sys/fs/binfmt_misc/orv-i386 ] || [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] ||
      printf '%s' ':orv-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
        >/proc/sys/fs/binfmt_misc/register 2>/dev/null
  fi
fi
if ! can_run_i386; then
  fail wine "this machine cannot run 32-bit x86 Linux programs, so not 32-bit Wine either (qemu-user-static runs them where the kernel cannot)"
  finish
fi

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
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

display_number=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display_number=$n; break; fi
done
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >>"$log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
export DISPLAY=":$display_number"

export WINEPREFIX=$build/wineprefix WINEARCH=win32
export WINEDEBUG=${ORV_WINEDEBUG:--all}
# No Mono or Gecko installer dialog while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
echo "== Making the Wine prefix"
started=$(date +%s)
# One server for the whole run: each program start is quicker with it.
wineserver -p >>"$log" 2>&1
if ! timeout 600 wine wineboot --init >>"$log" 2>&1; then
  tail -n 20 "$log"
  fail wine "the Wine prefix could not be made"
  finish
fi
# No crash dialog if a program dies; Japanese faces the prefix lacks come
# from the IPA fonts.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"MS UI Gothic"="IPAPGothic"\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ ゴシック"="IPAGothic"\r\n'
} | iconv -f UTF-8 -t UTF-16 >"$work/settings.reg"
timeout 300 wine regedit /S "$(winepath -w "$work/settings.reg")" >>"$log" 2>&1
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
# in turn.
shots=""
run_driver() {
  local name=$1 answers=$2 pause=()
  shift 2
  rm -f "$pause_file"
  [ -z "$shots" ] || pause=(--pause-file "$pause_file_win")
  (cd "$(case_dir "$name")/decks" &&
     timeout 600 wine "$driver" --answers "$answers" --timeout 300 "${pause[@]}" -- \
       "$(win_dir "$name")\\app\\Orvindalmquessa.exe" "$@" >"$work/$name.out" 2>>"$log") &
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
acp=$(timeout 300 wine "$driver" --acp 2>>"$log" | tr -d '\r')
if [ "$acp" = "acp 932" ]; then pass code-page-932; else fail code-page-932 "got '$acp'"; fi

# No argument: only the usage message, then the program ends by itself.
new_case usage
shots="message-box" run_driver usage ""
if expect_report usage "$(box "$app" "$usage_text" OK - ok)" "exit 0"; then
  pass usage-message
else
  fail usage-message "unexpected boxes"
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

# The fixture decks, as shipped, against their expected CP932 output.
name=fixtures
new_case "$name"
cp "$sevenzip_dll" "$unzip_dll" "$(case_dir "$name")/app/"
decks=$(case_dir "$name")/decks
fixture_args=()
for f in "$root"/tests/fixtures/*.pptx; do
  [ -f "$f.expected.txt" ] || continue
  cp "$f" "$decks/"
  fixture_args+=("$(win_dir "$name")\\decks\\$(basename "$f")")
done
if [ ${#fixture_args[@]} -eq 0 ]; then
  fail fixture-decks "no fixture decks found"
else
  run_driver "$name" "" "${fixture_args[@]}"
  ok=1
  expect_report "$name" "exit 0" || ok=0
  for f in "$root"/tests/fixtures/*.pptx; do
    [ -f "$f.expected.txt" ] || continue
    if ! cmp -s "$f.expected.txt" "$decks/$(basename "$f").txt"; then
      echo "    $(basename "$f").txt differs from $(basename "$f").expected.txt"
      ok=0
    fi
  done
  if [ $ok = 1 ]; then pass "fixture-decks (${#fixture_args[@]})"; else fail fixture-decks "see above"; fi
fi

# The pictures were taken and are real images.
for shot in message-box confirm-box error-box window-after-error; do
  if [ -s "$artifacts/$shot.png" ]; then pass "screenshot-$shot"; else fail "screenshot-$shot" "not taken"; fi
done

finish
