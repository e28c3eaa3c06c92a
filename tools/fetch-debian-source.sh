#!/usr/bin/env bash
# Fetches a Debian source package's upstream tarball into DEST and unpacks
# it, for the WebAssembly build, which has no system libraries to link:
#   tools/fetch-debian-source.sh DEST PACKAGE...
# apt-get runs with a private configuration below DEST (the system's sources
# stay untouched); it checks the files against the signed archive index, and
# the tarball is checked once more against the checksum its .dsc gives. An
# unpacked package is kept: a second run fetches nothing.
set -euo pipefail
dest=$1
shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
apt_dir=$dest/apt
apt_options=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o APT::Sandbox::User=root)
updated=""
for package in "$@"; do
  [ -f "$dest/$package/.unpacked" ] && continue
  if [ -z "$updated" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "deb-src http://deb.debian.org/debian $codename main" > "$apt_dir/sources.list"
    apt-get "${apt_options[@]}" update >/dev/null
    updated=1
  fi
  work=$dest/download-$package
  rm -rf "$work" "$dest/$package"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_options[@]}" source --download-only "$package" >/dev/null)
  dsc=$(ls "$work"/*.dsc)
  tarball=$(ls "$work"/*.orig.tar.*)
  # The .dsc's "Checksums-Sha256:" block: " SUM SIZE NAME" lines.
  expected=$(awk -v name="$(basename "$tarball")" '
    /^Checksums-Sha256:/ { block = 1; next }
    /^[^ ]/ { block = 0 }
    block && $3 == name { print $1 }' "$dsc")
  actual=$(sha256sum "$tarball" | cut -d' ' -f1)
  if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
    echo "fetch-debian-source: $(basename "$tarball") does not match its .dsc" >&2
    exit 1
  fi
  mkdir -p "$dest/$package"
  tar -xf "$tarball" -C "$dest/$package" --strip-components=1
  touch "$dest/$package/.unpacked"
  rm -rf "$work"
done
