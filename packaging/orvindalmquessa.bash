# bash completion for orvindalmquessa: its switches, folders for -o, the
# formats and archiver libraries by name, and for
# the decks the folders and the files whose names end in .pptx, .pptm,
# .ppsx, .ppsm, .potx or .potm, in any case.

_orvindalmquessa() {
  local cur prev words cword split=false
  if declare -F _init_completion >/dev/null; then
    _init_completion -s || return
  else
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--output-dir=DIR" at the "=".
    if [[ $prev == = ]] && ((COMP_CWORD > 1)); then
      prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == = ]]; then
      prev=${COMP_WORDS[COMP_CWORD - 1]} cur=
    fi
  fi

  local IFS=$'\n'
  case $prev in
    -o | --output-dir)
      compopt -o filenames
      COMPREPLY=($(compgen -d -- "$cur"))
      return 0
      ;;
    -j | --jobs)
      COMPREPLY=($(compgen -W $'1\n2\n4\n8' -- "$cur"))
      return 0
      ;;
    --format)
      COMPREPLY=($(compgen -W $'text\njsonl\nmarkdown' -- "$cur"))
      return 0
      ;;
    --archiver)
      COMPREPLY=($(compgen -W $'7-zip32.dll\nUNZIP32.DLL' -- "$cur"))
      return 0
      ;;
  esac
  $split && return 0

  # Everything after "--" is a deck.
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && break
  done
  if ((i == COMP_CWORD)) && [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W $'-o\n--output-dir=\n-c\n--stdout\n-r\n--recursive\n--format=\n--skip-hidden\n--archiver=\n-j\n--jobs=\n-f\n--force\n-n\n--no-clobber\n-q\n--quiet\n-v\n--verbose\n-h\n--help\n-V\n--version\n--' -- "$cur"))
    if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then
      compopt -o nospace
    fi
    return 0
  fi

  compopt -o filenames
  COMPREPLY=($(compgen -d -- "$cur")
    $(compgen -f -X '!*.[pP][pP][tTsS][xXmM]' -- "$cur")
    $(compgen -f -X '!*.[pP][oO][tT][xXmM]' -- "$cur"))
  return 0
}
complete -F _orvindalmquessa orvindalmquessa
