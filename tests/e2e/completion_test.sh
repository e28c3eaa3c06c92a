#!/bin/bash
# The installed bash completion, sourced as bash sources it: switches, -o's
# folders, and for decks the folders and the files with a deck's extension
# in any case, and the formats by the names NAMES_PROGRAM prints (the
# table's). Usage: completion_test.sh COMPLETION_FILE NAMES_PROGRAM
set -u
# Where the bash-completion package is installed, once more with its helpers,
# as an interactive bash has them.
helpers=/usr/share/bash-completion/bash_completion
if [[ -z ${WITH_HELPERS-} && -r $helpers ]]; then
  WITH_HELPERS=1 bash -c 'source "$3" && source "$0" "$1" "$2"' "$0" "$1" "$2" "$helpers" || exit 1
fi
source "$1"
formats=$("$2" | LC_ALL=C sort | paste -sd' ')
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
  local IFS=' ' words word
  read -r -a words <<<"$1"
  [[ $1 == *' ' ]] && words+=('')
  # bash makes "=" a word of its own: "--output-dir=s" is "--output-dir" "=" "s".
  COMP_WORDS=()
  for word in "${words[@]}"; do
    if [[ $word == --*=* ]]; then
      COMP_WORDS+=("${word%%=*}" =)
      [[ -n ${word#*=} ]] && COMP_WORDS+=("${word#*=}")
    else
      COMP_WORDS+=("$word")
    fi
  done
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
expect "orvindalmquessa --output-dir=s" "sub"
expect "orvindalmquessa --output-dir=" "my talks sub"
expect "orvindalmquessa -- --" ""
expect "orvindalmquessa --format=j" "jsonl"
expect "orvindalmquessa --format " "$formats"
expect "orvindalmquessa --archiver=U" "UNZIP32.DLL"
expect "orvindalmquessa --sk" "--skip-hidden"
exit $failed
