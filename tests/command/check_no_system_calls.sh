#!/bin/sh
# The command makes no system call and reads no errno: what it takes from
# the system is the platform's (platform/standard_streams.h, signals.h,
# run_folder.h, ...). Checks the C++ files below each path given and names
# every line that breaks the rule: errno, a system or C header (<unistd.h>,
# <sys/stat.h>, <cerrno>, <csignal>), a call into the global namespace
# (::read, ::stat), or an errno or signal name in code.
status=0
# check WHAT PATTERN PATH [comments]: the lines below PATH that match; with
# "code", comment lines are left out.
check() {
  found=$(find "$3" -type f \( -name '*.cpp' -o -name '*.h' \) | sort |
    xargs -r grep -nHE "$2")
  if [ "$4" = code ]; then
    found=$(printf '%s\n' "$found" | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//')
  fi
  if [ -n "$found" ]; then
    printf '%s:\n%s\n' "$1" "$found"
    status=1
  fi
}
for path in "$@"; do
  if [ ! -e "$path" ]; then
    echo "$path: not found"
    exit 2
  fi
  check "errno" '(^|[^[:alnum:]_])errno([^[:alnum:]_]|$)' "$path"
  check "system header" '^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*\.h|cerrno|csignal)>' "$path"
  check "system call" '(^|[^[:alnum:]_:>])::[a-z_][[:alnum:]_]*[[:space:]]*\(' "$path" code
  check "errno or signal name" '(^|[^[:alnum:]_])(E[A-Z]{3,}|SIG[A-Z]{3,})([^[:alnum:]_]|$)' "$path" code
done
exit $status
