# Sourced by the Windows scripts (windows-check, windows-demo, windows-run):
# finds wine and gives every run the same isolated setup. The prefix is
# build/windows/wineprefix (WINEPREFIX names another one); no search path
# leads into the cross compiler's folders, so a program finds only what its
# own folder and the system hold, as on a user's machine.
# windows_wine_start prints why and returns 1 when wine cannot start.

windows_root=$(cd "$(dirname "$0")/.." && pwd)
windows_build="$windows_root/build/windows"
windows_app="$windows_build/app"

export WINEPREFIX="${WINEPREFIX:-$windows_build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No desktop integration, no prompts for Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WINEPATH WINELOADER

# wine64 runs 64-bit programs; Debian keeps it out of PATH, behind "wine".
# WINE names another one.
windows_find_wine() {
  for candidate in ${WINE:-wine64 /usr/lib/wine/wine64 wine}; do
    if command -v "$candidate" > /dev/null 2>&1; then
      command -v "$candidate"
      return 0
    fi
  done
  return 1
}

# Sets $wine, starts a wine server for this prefix that stays up until
# windows_wine_stop (so each program started meanwhile skips the server's
# start-up) and creates the prefix on first use. Output of wine goes to
# files, never into a pipe: the server and wine's services inherit the
# descriptors and would hold a pipe open.
windows_wine_start() {
  if ! wine=$(windows_find_wine); then
    echo "wine is not installed (scripts/setup installs wine and wine64; ENVEL_SKIP_WINDOWS=1 skips the Windows stage)"
    return 1
  fi
  mkdir -p "$windows_build"
  log="$windows_build/wine-start.log"
  if ! "$wine" --version > "$log" 2>&1; then
    echo "wine does not run ($wine --version):"
    tail -5 "$log" | sed 's/^/    /'
    return 1
  fi
  version=$(cat "$log")
  windows_server=$(dirname "$(readlink -f "$wine")")/wineserver64
  [ -x "$windows_server" ] || windows_server=$(command -v wineserver64 || command -v wineserver || echo "")
  if [ -n "$windows_server" ]; then
    "$windows_server" -p 30 < /dev/null > /dev/null 2>&1
  fi
  # The first start creates the prefix, which takes a while.
  if ! timeout 300 "$wine" cmd.exe /c exit 0 < /dev/null > "$log" 2>&1; then
    echo "wine cannot start a program in $WINEPREFIX ($version, $wine):"
    tail -10 "$log" | sed 's/^/    /'
    windows_wine_stop
    return 1
  fi
  return 0
}

# Ends this prefix's server and wine's services in it.
windows_wine_stop() {
  [ -n "${windows_server:-}" ] && "$windows_server" -k > /dev/null 2>&1
  return 0
}
