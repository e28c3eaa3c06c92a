# Sourced by run-wine-tests.sh: Wine in Japanese on a virtual display, in a
# fresh prefix of $prefix_arch run by $wine and $wineserver.

# japanese_locale: LANG and LC_ALL in ja_JP.UTF-8, from which Wine takes the
# Windows locale and so the ANSI code page.
japanese_locale() {
  if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
    # A private copy of the locale: nothing system-wide changes.
    mkdir -p "$build/locale"
    if [ ! -d "$build/locale/ja_JP.UTF-8" ] &&
       ! localedef -i ja_JP -f UTF-8 "$build/locale/ja_JP.UTF-8" >>"$log" 2>&1; then
      fail locale "cannot build the ja_JP.UTF-8 locale"
      return 1
    fi
    export LOCPATH=$build/locale
  fi
  # (This shell cannot load the private copy itself and would say so.)
  { export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
}

# virtual_display: Xvfb picks a free display itself and writes its number
# when it is ready, so that runs side by side never share one.
virtual_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >>"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  local number
  number=$(tr -dc 0-9 <"$work/display")
  [ -n "$number" ] || { fail wine "Xvfb did not start"; return 1; }
  export DISPLAY=":$number"
}

# prefix_settings: the Japanese faces the program and the message boxes ask
# for come from the IPA fonts, copied into the prefix. No crash dialog if a
# program dies. A virtual desktop, so that Wine draws the captions the
# screenshots show.
prefix_settings() {
  local fonts_dir=/usr/share/fonts/opentype/ipafont-gothic
  if [ -f "$fonts_dir/ipagp.ttf" ] && [ -f "$fonts_dir/ipag.ttf" ]; then
    cp "$fonts_dir/ipagp.ttf" "$fonts_dir/ipag.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
  else
    echo "   (no IPA fonts in $fonts_dir: Japanese text may show as boxes; package fonts-ipafont-gothic)"
  fi
  # Caption buttons are drawn from Marlett, which Wine does not find here by
  # itself.
  [ -f /usr/share/wine/fonts/marlett.ttf ] &&
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"MS UI Gothic"="IPAPGothic"\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ ゴシック"="IPAGothic"\r\n'
  } | iconv -f UTF-8 -t UTF-16 >"$work/settings.reg"
  # Z: is the Unix root in every prefix.
  timeout 120 "$wine" regedit /S "Z:${work//\//\\}\\settings.reg" >>"$log" 2>&1 ||
    { fail wine "the prefix settings could not be written"; return 1; }
}

# new_prefix: makes the prefix, then leaves one server running that all
# cases share: each program start is quicker with it.
new_prefix() {
  export WINEPREFIX=$build/wineprefix WINEARCH=$prefix_arch WINELOADER=$wine WINESERVER=$wineserver
  export WINEDEBUG=${ORV_WINEDEBUG:--all}
  # No Mono or Gecko installer dialog while the prefix is made.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  echo "== Making the Wine prefix ($prefix_arch)"
  local started
  started=$(date +%s)
  # The server that makes the prefix; the cases get one of their own below.
  "$wineserver" -p >>"$log" 2>&1 || { fail wine "wineserver does not start"; return 1; }
  server_started=1
  if ! timeout 180 "$wine" wineboot --init >>"$log" 2>&1; then
    tail -n 20 "$log"
    fail wine "the Wine prefix could not be made"
    return 1
  fi
  prefix_settings || return 1
  # The desktop made while the prefix was set up is not a virtual one. End it
  # with its server (which saves the registry), and start the cases' own.
  "$wineserver" -k >>"$log" 2>&1
  "$wineserver" -w >>"$log" 2>&1
  if ! "$wineserver" -p >>"$log" 2>&1; then
    server_started=""
    fail wine "wineserver does not start"
    return 1
  fi
  echo "   prefix ready in $(($(date +%s) - started)) s"
}

# start_wine_session: all of the above, after checking the tools are there.
start_wine_session() {
  local tool package needed=("$wine" "$wineserver")
  # A win64 prefix is made by wineboot in its 64-bit form.
  [ "$prefix_arch" = win32 ] || needed+=("$wine64")
  for tool in "${needed[@]}"; do
    [ ! -x "$tool" ] || continue
    if [ "$tool" = "$wine32" ] || [[ $tool == *32 ]]; then package=wine32:i386; else package=wine64; fi
    fail wine "$tool is missing (Debian package $package)"
    return 1
  done
  for tool in Xvfb import localedef; do
    command -v "$tool" >/dev/null || { fail wine "$tool is missing"; return 1; }
  done
  japanese_locale && virtual_display && new_prefix
}
