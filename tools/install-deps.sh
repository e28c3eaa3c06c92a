#!/usr/bin/env bash
# Installs, from Debian's packages, what the build needs ("build"), what the
# WebAssembly build needs as well ("web"), or what every test needs ("all",
# the web build's among it). Does nothing when all is there already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}

packages=(cmake make g++ libgtest-dev libgmock-dev zlib1g-dev gettext)
# A faster inflater for the parts the command reads whole in place (optional:
# without it they inflate through zlib).
packages+=(libdeflate-dev)
# JSON for the command's JSON Lines output (header-only).
packages+=(nlohmann-json3-dev)
if [ "$what" = web ] || [ "$what" = all ]; then
  # The core as WebAssembly (tools/build-web.sh): emscripten, and Node and
  # npm for its package where the machine has none of its own (a Node from
  # elsewhere brings its npm, which Debian's package would clash with).
  packages+=(emscripten ccache)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "$what" = all ]; then
  packages+=(libbenchmark-dev clang libclang-rt-14-dev hyperfine libarchive-tools unzip time
             g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 xvfb
             x11-utils imagemagick fonts-ipafont-gothic locales zip python3 lintian)
  packages+=(strace)          # watches a run in place for what it creates (tests, bench)
  packages+=(libc-l10n)       # glibc's own messages: strerror answers in Japanese under ja_*
  packages+=(libarchive-dev)  # the second reader of the differential ZIP fuzzer
  packages+=(clang-format)    # the format check
  packages+=(pandoc)          # renders the Markdown output in its test
  packages+=(chromium)        # runs the notes page in its tests, headless
  # The Python package (pybind11, for Debian's python3), its tests and the
  # Dask example; pip and venv install it as Python users do, setuptools
  # and wheel pack it.
  packages+=(python3-dev pybind11-dev python3-pybind11 python3-pytest python3-dask
             python3-distributed python3-venv python3-pip python3-setuptools python3-wheel)
  # 32-bit Wine runs the shipped 32-bit program in the Windows tests; it is
  # of no use where the kernel runs no 32-bit code.
  if [ "$(dpkg --print-architecture)" = amd64 ] && bash "$root/tests/win32/machine-runs-32-bit.sh"; then
    packages+=(wine32:i386)
  else
    # Elsewhere it runs in an emulated 32-bit PC built from Debian's packages
    # (tests/win32/vm/).
    echo "install-deps: no 32-bit Wine here (this machine runs no 32-bit x86 code); an emulated PC runs it"
    packages+=(qemu-system-x86 qemu-user-static debootstrap cpio kmod e2fsprogs)
  fi
fi

# The tests run where a Japanese locale exists too, as on a Japanese user's
# machine: messages of the system then come in Japanese.
ensure_japanese_locale() {
  [ "$what" = all ] || return 0
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "install-deps: generating the ja_JP.UTF-8 locale"
  $sudo localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8 ||
    locale -a | grep -qix ja_JP.utf8
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_japanese_locale
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
case " ${missing[*]} " in
  *:i386*) $sudo dpkg --add-architecture i386 ;;
esac
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
binfmt=/proc/sys/fs/binfmt_misc/qemu-i386
had_handler=""
[ ! -e "$binfmt" ] || had_handler=1
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# qemu-user-static registers its i386 handler where systemd runs; the image
# build needs none outside its own namespace, so one that the install made
# is switched off again.
if [ -z "$had_handler" ] && [ -e "$binfmt" ]; then
  echo 0 | $sudo tee "$binfmt" >/dev/null && echo "install-deps: switched off the qemu-i386 binfmt handler"
fi
ensure_japanese_locale
