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
  expect_report_like "dialog${tab}Zip32.dllからの情報${tab}*error*${tab}OK${tab}-${tab}ok" "exit 0"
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

# A program folder the code page cannot name (here Café under code page
# 932): one error box that names it, nothing unpacked, the window left open.
program_folder_outside_code_page() {
  with_libs unzip
  deck "$decks/a.pptx" 'Never'
  drive "" a.pptx
  expect_report "$(box "$app_title" "このプログラムのフォルダ「$win_case\\app」の名前には、システムのコードページで表せない文字が含まれています。別のフォルダに移して使ってください。" OK icon ok)" "window open" "exit 0"
  expect_absent "$decks/a.pptx.txt" "$app/temp_orvindalmquessa"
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

# Runs started together share the program folder, and so its scratch folder:
# they take turns, and every deck gives its own notes, whole, without a box.
# Three pairs of 300-slide decks, large enough that the two runs overlap.
simultaneous_runs() {
  local pair side pids
  with_libs sevenzip unzip
  numbered_deck "$case_root/A.pptx" 300 "Deck A"
  numbered_deck "$case_root/B.pptx" 300 "Deck B"
  for pair in 1 2 3; do
    pids=()
    for side in A B; do
      cp "$case_root/$side.pptx" "$decks/$side$pair.pptx"
      run_driver "$work/$case_name.$side$pair.out" "" "" "$(win_deck "$side$pair.pptx")" &
      pids+=($!)
    done
    wait "${pids[@]}"
    for side in A B; do
      expect_report_in "$work/$case_name.$side$pair.out" "exit 0"
      expect_same "$decks/$side$pair.pptx.txt" "$case_root/$side.pptx.expected"
    done
  done
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock"
}

# A run held at its overwrite question still holds the scratch folder: a
# second run started meanwhile waits, and ends once the question is answered.
waits_for_question() {
  local held=$case_root/held first second report=$work/$case_name
  with_libs sevenzip unzip
  deck "$decks/first.pptx" 'First'
  printf 'old\r\n' >"$decks/first.pptx.txt"
  deck "$decks/second.pptx" 'Second'
  run_driver "$report.first.out" ok "$win_case\\held" "$(win_deck first.pptx)" &
  first=$!
  if wait_until "the first run's question" test -e "$held"; then
    run_driver "$report.second.out" "" "" "$(win_deck second.pptx)" &
    second=$!
    wait_until "the second run's start" program_running "$(win_deck second.pptx)"
    sleep 3
    program_running "$(win_deck second.pptx)" || flag "the second run did not wait"
    expect_absent "$decks/second.pptx.txt"
  fi
  rm -f "$held"
  wait "$first" ${second:+"$second"}
  expect_report_in "$report.first.out" \
    "$(box 警告 "$(win_deck first.pptx)$ask_tail" "OK/キャンセル" icon ok)" "exit 0"
  expect_report_in "$report.second.out" "exit 0"
  expect_bytes "$decks/first.pptx.txt" "$(header 1) $crlf $(hex First) $crlf $crlf"
  expect_bytes "$decks/second.pptx.txt" "$(header 1) $crlf $(hex Second) $crlf $crlf"
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock"
}

# failed_unpack_keeps_notes LIBRARY CAPTION: a "deck" that is no ZIP archive,
# beside notes written earlier, on one route: the archiver's report (its box
# captioned CAPTION), no overwrite question, and the old notes as they were.
failed_unpack_keeps_notes() {
  with_libs unzip
  [ "$1" = unzip ] || with_libs "$1"
  printf 'not an archive\r\n' >"$decks/talk.pptx"
  printf 'old notes\r\n' >"$decks/talk.pptx.txt"
  drive "" talk.pptx
  expect_report_like "dialog${tab}$2${tab}*error*${tab}OK${tab}-${tab}ok" "exit 0"
  expect_bytes "$decks/talk.pptx.txt" "$(hex 'old notes') $crlf"
  expect_no_temporary "$decks"
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock"
}

# slashed_deck_path all|last new|old: the deck's path written with "/"
# throughout, or with "/" before the name only; with or without notes
# written earlier. The temporary file is made in the deck's folder (not in
# the current folder, nor in the one the last "\" names), the notes go
# there, and nothing is left behind.
slashed_deck_path() {
  local path answer=""
  case $1 in
    all) path="${win_case//\\//}/decks/talk.pptx" ;;
    last) path="$win_case\\decks/talk.pptx" ;;
  esac
  with_libs unzip
  deck "$decks/talk.pptx" 'Slash'
  [ "$2" = new ] || { printf 'old\r\n' >"$decks/talk.pptx.txt"; answer=ok; }
  mkdir -p "$case_root/current"
  start_watching "$decks" "$case_root" "$case_root/current"
  cwd=$case_root/current run_driver "$case_out" "$answer" "" "$path"
  stop_watching
  if [ "$2" = new ]; then expect_report "exit 0"
  else expect_report "$(box 警告 "$path$ask_tail" "OK/キャンセル" icon ok)" "exit 0"; fi
  expect_bytes "$decks/talk.pptx.txt" "$(header 1) $crlf $(hex Slash) $crlf $crlf"
  grep -qF "$decks/~orv" "$new_files" || flag "no temporary file was made in the decks folder"
  local astray
  astray=$(grep -vF "$decks/" "$new_files" | grep '/~orv')
  [ -z "$astray" ] || flag "temporary file made elsewhere: $astray"
  expect_no_temporary "$decks" "$case_root" "$case_root/current"
}

# long_output_path BYTES FILLER [ROUTE]: a deck in folders deep enough that
# its output path is BYTES bytes in code page 932, the folders named with
# FILLER characters, beside notes written earlier, on one route (unzip:
# UNZIP32.DLL alone, the default; sevenzip: as shipped). 259 is the most the
# plain file functions take; past 260 characters the deck's path, or only
# its output's, needs the long form, and a third-party archiver would be
# given the deck's short name. The question shows the whole path as given,
# and the notes replace the old ones through a temporary file, exact, as
# anywhere else.
long_output_path() {
  local folder path dir
  folder=$(python3 "$here/deep_folder.py" "$win_case\\decks\\" talk.pptx.txt "$1" "$2") ||
    { flag "no folder for $1 bytes"; return; }
  path="$win_case\\decks\\${folder}talk.pptx"
  dir=$decks/${folder//\\//}
  dir=${dir%/}
  mkdir -p "$dir"
  with_libs unzip
  [ "${3:-unzip}" = unzip ] || with_libs "$3"
  deck "$dir/talk.pptx" 'Long|Path'
  printf 'old\r\n' >"$dir/talk.pptx.txt"
  start_watching "$dir"
  run_driver "$case_out" ok "" "$path"
  stop_watching
  expect_report "$(box 警告 "$path$ask_tail" "OK/キャンセル" icon ok)" "exit 0"
  expect_bytes "$dir/talk.pptx.txt" "$(header 1) $crlf $(hex Long) $crlf $(hex Path) $crlf $crlf"
  grep -q "/~orv" "$new_files" || flag "the notes were not written through a temporary file"
  expect_no_temporary "$dir"
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock" \
    "$app/temp_orvindalmquessa.pptx"
}

# deep_deck_third_party FILLER: a deck past MAX_PATH in folders named with
# FILLER characters, beside notes written earlier, with a 7-zip32.dll bound
# to MAX_PATH (the double, which reports its command): it is handed the
# deck's short name, in the code page and under 260 bytes, and the old notes
# stay, as after any unpacking that gave nothing.
deep_deck_third_party() {
  local folder dir archive
  folder=$(python3 "$here/deep_folder.py" "$win_case\\decks\\" talk.pptx 320 "$1") ||
    { flag "no deep folder"; return; }
  dir=$decks/${folder//\\//}
  dir=${dir%/}
  mkdir -p "$dir"
  cp "$fake_sevenzip" "$app/"
  deck "$dir/talk.pptx" 'Never'
  printf 'old\r\n' >"$dir/talk.pptx.txt"
  run_driver "$case_out" "" "" "$win_case\\decks\\${folder}talk.pptx"
  archive=$(sed -n 's/^dialog.*ERROR: x "\([^"]*\)".*/\1/p' "$case_out")
  expect_report \
    "$(box "7-zip32.dllより" "test archiver ERROR: x \"$archive\" -o\"$win_case\\app\\temp_orvindalmquessa\"" OK - ok)" \
    "exit 0"
  case_note="handed $archive"
  [[ $archive == *"~"* ]] || flag "not a short name: $archive"
  [ "$(printf '%s' "$archive" | iconv -f UTF-8 -t CP932 | wc -c)" -lt 260 ] ||
    flag "the short name is 260 bytes or more"
  expect_bytes "$dir/talk.pptx.txt" "$(hex old) $crlf"
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.pptx"
}

# program_in_deep_folder ROUTE: the program with its libraries in a folder
# whose path is 255 characters long, so that its scratch folder, the lock
# and every unpacked part lie past MAX_PATH, on one route: notes exact, no
# box, nothing left behind. With ROUTE third-party, a 7-zip32.dll bound to
# MAX_PATH (the double, which cannot make the scratch folder) beside notes
# written earlier: its report shows the paths as the user knows them, the
# folder it never made cannot be removed, and the old notes stay.
program_in_deep_folder() {
  local folder
  folder=$(python3 "$here/deep_folder.py" "$win_case\\" app 255 x) ||
    { flag "no folder for the program"; return; }
  mkdir -p "$case_root/${folder//\\//}"
  mv "$app" "$case_root/${folder//\\//}app"
  app=$case_root/${folder//\\//}app
  with_libs unzip
  case $1 in
    sevenzip) with_libs sevenzip ;;
    third-party) cp "$fake_sevenzip" "$app/"; printf 'old\r\n' >"$decks/a.pptx.txt" ;;
  esac
  deck "$decks/a.pptx" 'Deep|Program' 'Two'
  # No program starts by a full path past MAX_PATH; one started from its own
  # folder as the current folder still sees its full path.
  win_app=. cwd=$app drive "" a.pptx
  if [ "$1" = third-party ]; then
    expect_report \
      "$(box "7-zip32.dllより" "test archiver ERROR: x \"$(win_deck a.pptx)\" -o\"$win_case\\${folder}app\\temp_orvindalmquessa\"" OK - ok)" \
      "$(box "$app_title" "フォルダの削除に失敗しました。" OK - ok)" "exit 0"
    expect_bytes "$decks/a.pptx.txt" "$(hex old) $crlf"
  else
    expect_report "exit 0"
    expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Deep) $crlf $(hex Program) $crlf $crlf $(header 2) $crlf $(hex Two) $crlf $crlf"
  fi
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock" \
    "$app/temp_orvindalmquessa.pptx"
}

# deep_parts ROUTE: a deck holding a part whose unpacked path lies past
# MAX_PATH inside a scratch folder that does not, on one route: the program
# removes the whole folder (the shell cannot, and Wine's shell removes the
# files of the current folder, here the decks folder, instead), and the
# notes come out exact without a box.
deep_parts() {
  with_libs unzip
  [ "$1" = unzip ] || with_libs "$1"
  deck "$decks/a.pptx" 'Deep|Parts'
  python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a") as deck:
    deck.writestr("ppt/media/" + "/".join(["y" * 50] * 5) + "/deep.bin", b"deep")' "$decks/a.pptx"
  drive "" a.pptx
  expect_report "exit 0"
  [ -f "$decks/a.pptx" ] || flag "the deck is gone from the current folder"
  expect_bytes "$decks/a.pptx.txt" "$(header 1) $crlf $(hex Deep) $crlf $(hex Parts) $crlf $crlf"
  expect_absent "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.lock"
}

# deck_name NAME: a deck of that name beside notes written earlier, as
# shipped. A name the ANSI code page cannot hold, or would turn into another
# (best fit makes "¥" a "\"), comes from the UTF-16 command line: the
# question shows the name as it is, the notes replace the old ones under that
# name, and nothing else is made. For a¥b.pptx, a\b.pptx lies where best fit
# would lead, and is never read.
deck_name() {
  local name=$1
  with_libs sevenzip unzip
  deck "$decks/$name" 'Right deck'
  printf 'old\r\n' >"$decks/$name.txt"
  [ "$name" != a¥b.pptx ] || { mkdir "$decks/a"; deck "$decks/a/b.pptx" 'Wrong deck'; }
  drive ok "$name"
  expect_report "$(box 警告 "$(win_deck "$name")$ask_tail" "OK/キャンセル" icon ok)" "exit 0"
  expect_bytes "$decks/$name.txt" "$(header 1) $crlf $(hex 'Right deck') $crlf $crlf"
  expect_absent "$decks/a/b.pptx.txt" "$app/temp_orvindalmquessa" "$app/temp_orvindalmquessa.pptx"
  local made
  made=$(find "$decks" -mindepth 1 -maxdepth 1 ! -name "$name" ! -name "$name.txt" ! -name a \
    -printf '%f ')
  [ -z "$made" ] || flag "also in the decks folder: $made"
}

echo "== Cases"

# The ANSI code page is the Japanese one.
acp=$(timeout 60 "$wine" "$driver" --acp 2>>"$log" | tr -d '\r')
if [ "$acp" = "acp 932" ]; then pass code-page-932; else fail code-page-932 "got '$acp'"; fi

run_case usage-message usage_message
folder=Café run_case program-folder-outside-code-page program_folder_outside_code_page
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
run_case simultaneous-runs simultaneous_runs
run_case waits-for-question waits_for_question
run_case failed-unpack-keeps-notes-unzip failed_unpack_keeps_notes unzip "Zip32.dllからの情報"
run_case failed-unpack-keeps-notes-sevenzip failed_unpack_keeps_notes sevenzip "7-zip32.dllより"
run_case deck-path-all-slashes slashed_deck_path all new
run_case deck-path-slash-before-name slashed_deck_path last old
run_case long-output-path-ascii long_output_path 259 x
run_case long-output-path-cp932 long_output_path 259 ソ
run_case output-path-past-limit-unzip long_output_path 262 x
run_case output-path-past-limit-sevenzip long_output_path 262 x sevenzip
run_case deep-deck-ascii-unzip long_output_path 320 x
run_case deep-deck-ascii-sevenzip long_output_path 320 x sevenzip
run_case deep-deck-cp932-unzip long_output_path 640 ソ
run_case deep-deck-cp932-sevenzip long_output_path 640 ソ sevenzip
run_case deep-deck-third-party-ascii deep_deck_third_party x
run_case deep-deck-third-party-cp932 deep_deck_third_party ソ
run_case deep-parts-unzip deep_parts unzip
run_case deep-parts-sevenzip deep_parts sevenzip
run_case program-in-deep-folder-unzip program_in_deep_folder unzip
run_case program-in-deep-folder-sevenzip program_in_deep_folder sevenzip
run_case program-in-deep-folder-third-party program_in_deep_folder third-party
shots=deck-name-box run_case deck-name-latin deck_name Café.pptx
run_case deck-name-korean deck_name 한국어.pptx
run_case deck-name-emoji deck_name 発表🎉.pptx
run_case deck-name-yen-sign deck_name a¥b.pptx
run_case deck-name-japanese deck_name 日本語の資料.pptx

# The pictures were taken and are real images.
for shot in message-box confirm-box error-box window-after-error deck-name-box; do
  if [ -s "$artifacts/$shot.png" ]; then pass "screenshot-$shot"; else fail "screenshot-$shot" "not taken"; fi
done
