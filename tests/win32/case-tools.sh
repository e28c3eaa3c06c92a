# Sourced by run-wine-tests.sh: what the cases in cases.sh are written with.
# Needs $drive_c, $program, $driver, $wine, $work, $log and pass/fail.

# run_case NAME FUNCTION [ARG...]: calls FUNCTION with the ARGs in a fresh
# case folder C:\orv\NAME (or C:\orv\$folder), with the program in its app
# folder and an empty decks folder, and passes NAME when every expectation
# the function checked held. The function sees $app and $decks (Unix paths),
# $win_case and $win_app (the Windows paths of the case and app folders) and
# $case_out (the driver's report); it may move the app folder (setting $app
# and $win_app), and set $case_note, shown after NAME.
run_case() {
  local name=$1 function=$2
  shift 2
  case_name=${folder:-$name}
  case_root=$drive_c/orv/$case_name
  app=$case_root/app
  decks=$case_root/decks
  win_case="C:\\orv\\$case_name"
  win_app="$win_case\\app"
  case_out=$work/$case_name.out
  rm -rf "$case_root"
  mkdir -p "$app" "$decks"
  cp "$program" "$app/"
  case_ok=1
  case_note=""
  "$function" "$@"
  if [ $case_ok = 1 ]; then pass "$name${case_note:+ ($case_note)}"; else fail "$name" "see above"; fi
}

# flag MESSAGE: the case fails, and says why.
flag() {
  echo "    $*"
  case_ok=0
}

# with_libs unzip|sevenzip...: copies our archiver libraries
# beside the program.
with_libs() {
  local lib
  for lib in "$@"; do
    case $lib in
      unzip) cp "$unzip_dll" "$app/" ;;
      sevenzip) cp "$sevenzip_dll" "$app/" ;;
      *) flag "no library called $lib" ;;
    esac
  done
}

# win_deck NAME: the Windows path of a file in the case's decks folder.
win_deck() { echo "$win_case\\decks\\$1"; }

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

# How long the driver lets one run take before it ends it: a guard against
# a hung program only, generous for a shared machine (unpacking and removing
# thousands of parts under Wine takes tens of seconds).
hang_guard=240

# run_driver REPORT ANSWERS PAUSE-FILE [ARGUMENT...]: runs the program from
# the case's app folder ($win_app) with these arguments (Windows paths), through the
# driver, which answers the boxes in turn from ANSWERS (comma-separated) and
# writes its report to REPORT. With a PAUSE-FILE (a Windows path), the
# driver stops at each box (and at the open window) until that file is gone.
# The current folder is the decks folder, or $cwd. $exe names the program
# file when it is not Orvindalmquessa.exe.
run_driver() {
  local report=$1 answers=$2 pause=()
  [ -z "$3" ] || pause=(--pause-file "$3")
  shift 3
  (cd "${cwd:-$decks}" &&
     timeout $((hang_guard + 60)) "$wine" "$driver" --answers "$answers" \
       --timeout "$hang_guard" "${pause[@]}" -- \
       "$win_app\\${exe:-Orvindalmquessa.exe}" "$@" >"$report" 2>>"$log")
}

# drive ANSWERS [DECK...]: run_driver with the named files of the decks
# folder, reporting to $case_out. With $shots set to picture names, the
# screen is pictured at each box (and at the open window) in turn.
drive() {
  local answers=$1 arguments=() deck_name held=""
  shift
  for deck_name in "$@"; do arguments+=("$(win_deck "$deck_name")"); done
  rm -f "$pause_file"
  [ -z "${shots:-}" ] || held=$pause_file_win
  run_driver "$case_out" "$answers" "$held" "${arguments[@]}" &
  local driver_pid=$!
  # shellcheck disable=SC2086 # one word per picture
  [ -z "${shots:-}" ] || screenshots "$driver_pid" $shots
  wait "$driver_pid"
}

# expect_report LINE...: the driver's report is exactly these lines.
expect_report() { expect_report_in "$case_out" "$@"; }

# expect_report_in REPORT LINE...: the same for another report file.
expect_report_in() {
  local report=$1 expected=$1.expected
  shift
  printf '%s\n' "$@" >"$expected"
  diff -u "$expected" "$report" >"$report.diff" && return
  sed 's/^/    /' "$report.diff"
  case_ok=0
}

# expect_report_like PATTERN...: the driver's report has as many lines as
# there are patterns, each matching its own (a shell pattern).
expect_report_like() {
  local lines=() patterns=("$@") i
  mapfile -t lines <"$case_out"
  for ((i = 0; i < ${#lines[@]} || i < $#; i++)); do
    # shellcheck disable=SC2053 # a pattern on purpose
    [[ ${lines[i]-(none)} == ${patterns[i]-} ]] || flag "report line $((i + 1)): ${lines[i]-(none)}"
  done
}

# expect_bytes FILE HEXBYTES: the file holds exactly these bytes.
expect_bytes() {
  local actual
  [ -f "$1" ] || { flag "$1 was not written"; return; }
  actual=$(od -An -v -tx1 "$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$actual" = "$2" ] && return
  flag "$1:"
  echo "      expected: $2"
  echo "      actual:   $actual"
}

# expect_absent PATH...: none of these were made (or all were removed).
expect_absent() {
  local path
  for path in "$@"; do [ ! -e "$path" ] || flag "${path#"$case_root"/} is there"; done
}

# expect_same FILE EXPECTED-FILE: the file holds exactly the bytes of the other.
expect_same() {
  [ -f "$1" ] || { flag "${1#"$case_root"/} was not written"; return; }
  cmp -s "$1" "$2" || flag "${1#"$case_root"/} differs from ${2#"$case_root"/}: $(cmp "$1" "$2" 2>&1)"
}

# expect_no_temporary DIR...: no temporary output file (~orv....) is left
# in these folders.
expect_no_temporary() {
  local dir left
  for dir in "$@"; do
    left=$(compgen -G "$dir/~orv*")
    [ -z "$left" ] || flag "left behind: ${left//"$case_root"\//}"
  done
}

# numbered_deck FILE SLIDES LABEL: a deck whose slide k has the notes
# "LABEL slide k", and beside it FILE.expected, the exact output it gives.
numbered_deck() {
  local k slides=()
  for k in $(seq 1 "$2"); do slides+=("$3 slide $k"); done
  deck "$1" "${slides[@]}"
  for k in $(seq 1 "$2"); do
    printf '%s\r\n%s\r\n\r\n' "############### Slide $k ###############" "$3 slide $k"
  done >"$1.expected"
}

# program_running DECK: a run of the program (not its driver) with the
# Windows path DECK on its command line has started and not yet ended.
program_running() {
  ps -eo args | grep -F -- "$1" | grep -qvF driver.exe
}

# wait_until WHAT COMMAND...: waits until COMMAND succeeds; the case fails
# when it has not after a minute.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1 600); do "$@" && return; sleep 0.1; done
  flag "$what did not happen"
  return 1
}

# start_watching DIR...: from now until stop_watching, $new_files lists
# every file made in these folders, one path a line.
start_watching() {
  new_files=$work/$case_name.new-files
  rm -f "$work/$case_name.watching"
  python3 "$here/watch_new_files.py" "$work/$case_name.watching" "$@" >"$new_files" &
  watcher_pid=$!
  while [ ! -e "$work/$case_name.watching" ] && kill -0 "$watcher_pid" 2>/dev/null; do
    sleep 0.1
  done
  [ -e "$work/$case_name.watching" ] || flag "the folders could not be watched"
}
stop_watching() {
  kill "$watcher_pid" 2>/dev/null
  wait "$watcher_pid"
}

# The expected texts, as the driver reports them (UTF-8).
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
header() { hex "############### Slide $1 ###############"; }
crlf="0d 0a"
tab=$'\t'
box() { local IFS=$tab; echo "dialog${tab}$*"; }
app_title="Orvindalmquessa"
usage_text="pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。"
reject_text="pptxファイル(PowerPoint 2007形式)以外には対応できません。"
ask_tail=".txtはすでに存在しますが、上書きしますか?"

deck() { python3 "$here/make_deck.py" "$@"; }
