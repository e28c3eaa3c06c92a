# Sourced by run-wine-tests.sh: the cases, each a function run by run_case
# (case-tools.sh) in a case folder of its own. $system_folder is where the
# program's system folder lies on the Unix side.

# No argument: only the usage message, then the program ends by itself.
usage_message() {
  shots="message-box" drive ""
  expect_report "$(box "$app_title" "$usage_text" OK - ok)" "exit 0"
}

# The boxes' caption comes from the executable's name: cut at its first ".",
# lower-cased from its second byte on by the system's rules, the first byte
# kept even when it leads a double-byte character. In アプリ (83 41 83 76
# 83 8A) the lone second byte 41 is an "A" to those rules and becomes 61,
# giving ヂプリ.
title_from_executable_name() {
  mv "$app/Orvindalmquessa.exe" "$app/アプリ.V2.exe"
  exe=アプリ.V2.exe drive ""
  expect_report "$(box "ヂプリ" "$usage_text" OK - ok)" "exit 0"
}

# a.pptx, b.ppt, c.pptx with the package as shipped (both libraries beside
# the program): deck a, the rejection for b, deck c; CP932 output bytes.
three_arguments() {
  with_libs sevenzip unzip
  deck "$decks/a.pptx" 'あ Hello|World' - '@9'
  deck "$decks/c.pptx" 'Third|'
  cp "$decks/a.pptx" "$decks/b.ppt"
  drive "" a.pptx b.ppt c.pptx
  expect_report "$(box "$app_title" "$reject_text" OK - ok)" "exit 0"
  expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf 82 a0 $(hex ' Hello') $crlf $(hex World) $crlf $crlf $(header 2) $crlf $crlf $(header 3) $crlf $(hex '[Orvindalmquessa error: notesSlide*.xml is not found.]') $crlf"
  expect_bytes "$decks/c.pptx.txt" "$(header 1) $crlf $(hex Third) $crlf $crlf $crlf"
  expect_absent "$decks/b.ppt.txt" "$app/temp_orvindalmquessa"
}

# overwrite ANSWER [PICTURE]: the overwrite question, answered.
overwrite() {
  local answer=$1
  with_libs unzip
  deck "$decks/a.pptx" 'New'
  printf 'old\r\n' >"$decks/a.pptx.txt"
  shots=${2:-} drive "$answer" a.pptx
  expect_report "$(box 警告 "$(win_deck a.pptx)$ask_tail" "OK/キャンセル" icon "$answer")" "exit 0"
  if [ "$answer" = ok ]; then
    expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex New) $crlf $crlf"
  else
    expect_bytes "$decks/a.pptx.txt" "$(hex old) $crlf"
  fi
  expect_absent "$app/temp_orvindalmquessa"
}

# An error stops the batch: the error box with the "." added, later decks
# untouched, and the window left open until it is closed. The stopped run
# leaves its scratch folder for the next start to find.
error_stops_batch() {
  with_libs unzip
  deck "$decks/d1.pptx" 'One'
  deck "$decks/d2.pptx" 'Two' '!'
  deck "$decks/d3.pptx" 'Three'
  shots="error-box window-after-error" drive "" d1.pptx d2.pptx d3.pptx
  expect_report "$(box "$app_title" "カウント文字列不正エラー." OK icon ok)" "window open" "exit 0"
  expect_bytes "$decks/d1.pptx.txt" "$(header 1) $crlf $(hex One) $crlf $crlf"
  expect_absent "$decks/d2.pptx.txt" "$decks/d3.pptx.txt"
  [ -d "$app/temp_orvindalmquessa" ] || flag "scratch folder removed"
}

# 7-zip32.dll only in the system folder: the 7-zip32 route, with its command.
sevenzip_route_from_system_folder() {
  deck "$decks/a b.pptx" 'Spaced'
  cp "$fake_sevenzip" "$system_folder/7-zip32.dll"
  drive "" "a b.pptx"
  rm -f "$system_folder/7-zip32.dll"
  expect_report \
    "$(box "7-zip32.dllより" "test archiver ERROR: x \"$(win_deck "a b.pptx")\" -o\"$win_case\\app\\temp_orvindalmquessa\"" OK - ok)" \
    "exit 0"
  expect_bytes "$decks/a b.pptx.txt" ""
}

# The same with our own 7-zip32.dll, and no UNZIP32.DLL anywhere: the deck
# comes out whole, so the 7-zip32 route unpacked it.
sevenzip_route_unpacks() {
  deck "$decks/a.pptx" 'Seven|Zip'
  cp "$sevenzip_dll" "$system_folder/7-zip32.dll"
  drive "" a.pptx
  rm -f "$system_folder/7-zip32.dll"
  expect_report "exit 0"
  expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Seven) $crlf $(hex Zip) $crlf $crlf"
}

# 7-zip32.dll in none of the three folders, though on the library search
# path: the UnZip route, and the copy on the path is never loaded.
unzip_route_without_sevenzip() {
  with_libs unzip
  mkdir -p "$case_root/on-path"
  cp "$fake_sevenzip" "$case_root/on-path/"
  deck "$decks/a.pptx" 'Un|Zip'
  WINEPATH="$win_case\\on-path" drive "" a.pptx
  expect_report "exit 0"
  expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Un) $crlf $(hex Zip) $crlf $crlf"
}

# stops_batch ERROR-TEXT: the libraries beside the program are set up; the
# first deck stops the batch with ERROR-TEXT and no deck gives its notes.
stops_batch() {
  deck "$decks/a.pptx" 'A'
  deck "$decks/b.pptx" 'B'
  drive "" a.pptx b.pptx
  expect_report "$(box "$app_title" "$1" OK icon ok)" "window open" "exit 0"
  expect_absent "$decks/a.pptx.txt" "$decks/b.pptx.txt"
}

# A 7-zip32.dll that cannot be loaded stops the batch; UnZip is not tried.
sevenzip_unloadable_stops() {
  with_libs unzip
  printf 'not a library\r\n' >"$app/7-zip32.dll"
  stops_batch "7-zip32.dllが見つかりません。."
}

# A 7-zip32.dll without the SevenZip entry point (here a copy of UNZIP32.DLL)
# stops the batch with the route's own error and the report so far (empty).
sevenzip_without_entry_point() {
  with_libs unzip
  cp "$unzip_dll" "$app/7-zip32.dll"
  stops_batch "7-zip32.dll エラー:."
}

# No archiver at all: the first deck stops the batch.
no_archiver_stops() {
  stops_batch "UNZIP32.DLLがインストールされていません。."
}

# UNZIP32.DLL reports through the program's print callback: a "deck" that is
# no archive gives a report with "error" in it, shown without stopping the
# batch; the target folder was made first, so an empty output is written.
unzip_print_callback_report() {
  with_libs unzip
  printf 'not an archive\r\n' >"$decks/bad.pptx"
  deck "$decks/good.pptx" 'Good'
  drive "" bad.pptx good.pptx
  local report
  report=$(head -n 1 "$case_out")
  case "$report" in
    "dialog${tab}Zip32.dllからの情報${tab}"*error*"${tab}OK${tab}-${tab}ok") ;;
    *) flag "first line: $report" ;;
  esac
  [ "$(tail -n +2 "$case_out")" = "exit 0" ] || { sed 's/^/    /' "$case_out"; case_ok=0; }
  expect_bytes "$decks/bad.pptx.txt" ""
  expect_bytes "$decks/good.pptx.txt" "$(header 1) $crlf $(hex Good) $crlf $crlf"
}

# Japanese folder and file names whose second bytes are 0x5C ("\") in CP932
# (run in the case folder 表ソ): the program folder, the scratch folder, the
# deck and its question.
double_byte_paths() {
  with_libs unzip
  deck "$decks/資料ソ.pptx" 'ソース'
  printf 'old\r\n' >"$decks/資料ソ.pptx.txt"
  drive ok 資料ソ.pptx
  expect_report "$(box 警告 "$(win_deck 資料ソ.pptx)$ask_tail" "OK/キャンセル" icon ok)" "exit 0"
  expect_bytes "$decks/資料ソ.pptx.txt" "$(header 1) $crlf $(hex "$(printf 'ソース' | iconv -f UTF-8 -t CP932)") $crlf $crlf"
  expect_absent "$app/temp_orvindalmquessa"
}

# fixture_decks sevenzip|unzip: the fixture decks against their expectations,
# converted to code page 932, on one route: as shipped (7-zip32.dll beside
# the program) or with UNZIP32.DLL alone.
fixture_decks() {
  local route=$1 f names=() out
  with_libs unzip
  [ "$route" = unzip ] || with_libs sevenzip
  for f in "$root"/tests/fixtures/*.pptx; do
    [ -f "$f.expected.txt" ] || continue
    cp "$f" "$decks/"
    names+=("$(basename "$f")")
  done
  [ ${#names[@]} -gt 0 ] || { flag "no fixture decks found"; return; }
  case_note=${#names[@]}
  drive "" "${names[@]}"
  expect_report "exit 0"
  for f in "${names[@]}"; do
    out=$decks/$f.txt
    if [ ! -f "$out" ]; then
      flag "$f.txt was not written"
    elif ! python3 "$here/compare_cp932.py" "$root/tests/fixtures/$f.expected.txt" "$out" \
           >"$work/$case_name.compare" 2>&1; then
      flag "$f.txt:"; cat "$work/$case_name.compare"
    elif [ -s "$work/$case_name.compare" ] && [ "$route" = sevenzip ]; then
      # What CP932 cannot hold, listed once (the same on both routes).
      echo "    $f.txt:"; cat "$work/$case_name.compare"
    fi
  done
}

echo "== Cases"

# The ANSI code page is the Japanese one.
acp=$(timeout 60 "$wine" "$driver" --acp 2>>"$log" | tr -d '\r')
if [ "$acp" = "acp 932" ]; then pass code-page-932; else fail code-page-932 "got '$acp'"; fi

run_case usage-message usage_message
run_case title-from-executable-name title_from_executable_name
run_case three-arguments three_arguments
run_case overwrite-answered-ok overwrite ok confirm-box
run_case overwrite-answered-cancel overwrite cancel
run_case error-stops-batch error_stops_batch
run_case sevenzip-route-from-system-folder sevenzip_route_from_system_folder
run_case sevenzip-route-unpacks sevenzip_route_unpacks
run_case unzip-route-without-sevenzip unzip_route_without_sevenzip
run_case sevenzip-unloadable-stops sevenzip_unloadable_stops
run_case sevenzip-without-entry-point sevenzip_without_entry_point
run_case no-archiver-stops no_archiver_stops
run_case unzip-print-callback-report unzip_print_callback_report
folder=表ソ run_case double-byte-paths double_byte_paths
run_case fixture-decks-sevenzip fixture_decks sevenzip
run_case fixture-decks-unzip fixture_decks unzip

# The pictures were taken and are real images.
for shot in message-box confirm-box error-box window-after-error; do
  if [ -s "$artifacts/$shot.png" ]; then pass "screenshot-$shot"; else fail "screenshot-$shot" "not taken"; fi
done
