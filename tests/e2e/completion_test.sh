#!/bin/bash
# The installed bash completion, sourced as bash sources it: switches, -o's
# folders, and for decks the folders and the files with a deck's extension
# in any case. Usage: completion_test.sh COMPLETION_FILE
set -u
source "$1"
# Outside a completion, bash refuses compopt; what it sets is not checked here.
compopt() { :; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir sub 'my talks'
touch a.pptx B.PPTM c.ppsx d.PpSm e.potx f.POTM notes.txt a.pptx.txt g.ppt h.pptxx

failed=0
# expect "WORD..." "COMPLETIONS": completes the last word of the line.
expect() {
  local IFS=' '
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _orvindalmquessa orvindalmquessa "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ')
  if [[ $got != "$2" ]]; then
    echo "'$1': got '$got', expected '$2'"
    failed=1
  fi
}

expect "orvindalmquessa --no" "--no-clobber"
expect "orvindalmquessa --ver" "--verbose --version"
expect "orvindalmquessa -r --out" "--output-dir="
expect "orvindalmquessa " "B.PPTM a.pptx c.ppsx d.PpSm e.potx f.POTM my talks sub"
expect "orvindalmquessa -c a" "a.pptx"
expect "orvindalmquessa -o " "my talks sub"
expect "orvindalmquessa --output-dir = s" "sub"  # bash splits words at "="
expect "orvindalmquessa --output-dir =" "my talks sub"
expect "orvindalmquessa -- --" ""
exit $failed
