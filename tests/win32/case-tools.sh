# Sourced by run-wine-tests.sh: what the cases in cases.sh are written with.
# Needs $drive_c, $program, $driver, $wine, $work, $log and pass/fail.

# run_case NAME FUNCTION [ARG...]: calls FUNCTION with the ARGs in a fresh
# case folder C:\orv\NAME (or C:\orv\$folder), with the program in its app
# folder and an empty decks folder, and passes NAME when every expectation
# the function checked held. The function sees $app and $decks (Unix paths),
# $win_case (the Windows path of the case folder) and $case_out (the
# driver's report); it may set $case_note, shown after NAME.
run_case() {
  local name=$1 function=$2
  shift 2
  case_name=${folder:-$name}
  case_root=$drive_c/orv/$case_name
  app=$case_root/app
  decks=$case_root/decks
  win_case="C:\\orv\\$case_name"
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

# drive ANSWERS [DECK...]: runs the program from the case's app folder, with
# the named files of its decks folder as arguments, through the driver, which
# answers the boxes in turn from ANSWERS (comma-separated). With $shots set
# to picture names, the screen is pictured at each box (and at the open
# window) in turn. $exe names the program file when it is not
# Orvindalmquessa.exe.
drive() {
  local answers=$1 arguments=() deck_name pause=()
  shift
  for deck_name in "$@"; do arguments+=("$(win_deck "$deck_name")"); done
  rm -f "$pause_file"
  [ -z "${shots:-}" ] || pause=(--pause-file "$pause_file_win")
  (cd "$decks" &&
     timeout $((hang_guard + 60)) "$wine" "$driver" --answers "$answers" \
       --timeout "$hang_guard" "${pause[@]}" -- \
       "$win_case\\app\\${exe:-Orvindalmquessa.exe}" "${arguments[@]}" >"$case_out" 2>>"$log") &
  local driver_pid=$!
  # shellcheck disable=SC2086 # one word per picture
  [ -z "${shots:-}" ] || screenshots "$driver_pid" $shots
  wait "$driver_pid"
}

# expect_report LINE...: the driver's report is exactly these lines.
expect_report() {
  printf '%s\n' "$@" >"$work/$case_name.expected"
  diff -u "$work/$case_name.expected" "$case_out" >"$work/$case_name.diff" && return
  sed 's/^/    /' "$work/$case_name.diff"
  case_ok=0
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
