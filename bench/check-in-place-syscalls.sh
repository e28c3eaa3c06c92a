#!/usr/bin/env bash
# Checks under strace that a run reading a deck in place (text500) makes no
# folder and creates no file but the notes file and the temporary it is
# written under, and never looks into TMPDIR: every file operation of the
# program and its threads is traced. Exits 1, listing the calls, when one
# breaks that.
#
#   bash bench/check-in-place-syscalls.sh
#
# Environment:
#   BUILD_DIR  Release build folder (default: build-bench in the repository)
#   DECK_DIR   where text500.pptx is (default: /tmp/orv-bench-decks)
#   WORK_DIR   the deck's copy, the trace and an empty TMPDIR
#              (default: /tmp/orv-syscalls-check)
# Needs strace (Debian's package of that name) and python3.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
decks=${DECK_DIR:-/tmp/orv-bench-decks}
work=${WORK_DIR:-/tmp/orv-syscalls-check}

for tool in strace python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done
[ -f "$decks/text500.pptx" ] || { echo "no $decks/text500.pptx" >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target orvindalmquessa >/dev/null

rm -rf "$work"
mkdir -p "$work/decks" "$work/tmp"
cp "$decks/text500.pptx" "$work/decks/"
TMPDIR="$work/tmp" strace -f -qq -e trace=%file -o "$work/trace" \
  "$build/orvindalmquessa" "$work/decks/text500.pptx" </dev/null

python3 - "$work/trace" "$work/decks" "$work/tmp" <<'PY'
import os, re, sys
trace, folder, tmpdir = sys.argv[1:]
notes = os.path.join(folder, "text500.pptx.txt")
call = re.compile(r'^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')
quoted = re.compile(r'"((?:[^"\\]|\\.)*)"')
made, renamed, problems = [], {}, []
for line in open(trace):
    m = call.match(line)
    if not m:
        continue
    name, args, result = m.group(1), m.group(2), int(m.group(3))
    paths = quoted.findall(args)
    if any(p.startswith(tmpdir) for p in paths):
        problems.append("looks into TMPDIR: " + line.strip())
    if name in ("mkdir", "mkdirat"):
        problems.append("makes a folder: " + line.strip())
    elif name in ("open", "openat", "creat") and ("O_CREAT" in args or "O_TMPFILE" in args
                                                    or name == "creat"):
        made.append((paths[0], line.strip()))
    elif name in ("link", "linkat", "symlink", "symlinkat", "mknod", "mknodat"):
        problems.append("makes an entry: " + line.strip())
    elif name in ("rename", "renameat", "renameat2") and result == 0:
        renamed[paths[0]] = paths[1]
for path, line in made:
    if path != notes and renamed.get(path) != notes:
        problems.append("creates a file that is not the notes file or its temporary: " + line)
left = sorted(os.listdir(folder)), sorted(os.listdir(tmpdir))
if left != (["text500.pptx", "text500.pptx.txt"], []):
    problems.append(f"left behind: {left}")
print(f"{len(made)} file(s) created: " + ", ".join(f"{p} -> {renamed.get(p, p)}" for p, _ in made))
for p in problems:
    print("NO: " + p)
print("in place: no folder, no file but the notes and their temporary, nothing in TMPDIR"
      if not problems else "the in-place run did more than it should")
sys.exit(1 if problems else 0)
PY
