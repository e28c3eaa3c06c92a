#!/usr/bin/env bash
# Builds the Windows package: dist/ with the program, both archiver libraries
# and the readme, and dist/Orvindalmquessa-VERSION-win32.zip with the same files
# (VERSION: the project's version, read from the build).
#   tools/make-dist.sh            (build folder: build-win32, or $ORV_WIN32_BUILD)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORV_WIN32_BUILD:-$root/build-win32}
dist=$root/dist
strip=i686-w64-mingw32-strip
objdump=i686-w64-mingw32-objdump

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist: no project version in $build" >&2; exit 1; }
package=Orvindalmquessa-$version

# The archiver libraries keep the names the program loads them by.
find_built() {
  local found
  found=$(find "$build" -maxdepth 2 -iname "$1" -not -path '*/test-tools/*' | head -n 1)
  [ -n "$found" ] || { echo "make-dist: $1 was not built" >&2; exit 1; }
  echo "$found"
}
exe=$(find_built Orvindalmquessa.exe)
sevenzip=$(find_built 7-zip32.dll)
unzip=$(find_built UNZIP32.DLL)

rm -rf "$dist"
mkdir -p "$dist"
cp "$exe" "$dist/Orvindalmquessa.exe"
cp "$sevenzip" "$dist/7-zip32.dll"
cp "$unzip" "$dist/UNZIP32.DLL"
"$strip" "$dist/Orvindalmquessa.exe" "$dist/7-zip32.dll" "$dist/UNZIP32.DLL"
# Notepad on any Windows reads UTF-8 with a byte-order mark; CR LF line ends.
{ printf '\357\273\277'; sed "s/@VERSION@/$version/; s/\$/\r/" "$root/dist-readme/readme.txt"; } >"$dist/readme.txt"

# Nothing may need a DLL that a bare Windows lacks (MinGW runtimes, zlib).
allowed=$(sed '/^#/d; /^$/d' "$root/cmake/windows-system-dlls.txt")
for binary in "$dist"/*.exe "$dist"/*.dll "$dist"/*.DLL; do
  while read -r dll; do
    grep -qxF -- "${dll,,}" <<<"$allowed" ||
      { echo "make-dist: $(basename "$binary") needs $dll" >&2; exit 1; }
  done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done

# The zip holds the files in a folder of their own, so that unzipping it
# anywhere gives one folder.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/$package"
cp "$dist"/* "$staging/$package/"
(
  cd "$staging"
  if command -v zip >/dev/null; then
    zip -q -X -r "$package-win32.zip" "$package"
  else
    python3 - "$package" <<'PY'
import os, sys, zipfile
folder = sys.argv[1]
with zipfile.ZipFile(folder + "-win32.zip", "w", zipfile.ZIP_DEFLATED) as archive:
    for name in sorted(os.listdir(folder)):
        archive.write(os.path.join(folder, name))
PY
  fi
)
mv "$staging/$package-win32.zip" "$dist/"
echo "dist: $(cd "$dist" && ls)"
