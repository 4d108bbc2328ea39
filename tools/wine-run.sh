#!/usr/bin/env bash
# Runs a Windows program under Wine: the CMAKE_CROSSCOMPILING_EMULATOR of the
# win32 and win64 builds.
#   tools/wine-run.sh <program.exe> [args...]
# The prefix is private to the build folder that holds the program (the
# nearest folder above it with a CMakeCache.txt), or $CORVANE_WINEPREFIX when
# set; HOME is a folder inside it, so nothing of the user's own Wine set-up or
# home leaks into a test. The prefix is 64-bit: it runs i686 and x86_64
# programs alike. The program's exit status is passed through.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <program.exe> [args...]" >&2
  exit 2
fi

build_root() {
  local dir
  dir=$(cd "$(dirname "$1")" && pwd -P)
  while [ "$dir" != / ]; do
    if [ -f "$dir/CMakeCache.txt" ]; then
      echo "$dir"
      return 0
    fi
    dir=$(dirname "$dir")
  done
  return 1
}

if [ -n "${CORVANE_WINEPREFIX:-}" ]; then
  prefix=$CORVANE_WINEPREFIX
elif root=$(build_root "$1"); then
  prefix=$root/wine-prefix
else
  echo "$0: no CMakeCache.txt above $1; set CORVANE_WINEPREFIX" >&2
  exit 2
fi

export WINEPREFIX=$prefix
export WINEARCH=win64
export HOME=$prefix/home
export LANG=C.UTF-8
export WINEDEBUG=${WINEDEBUG--all}
# No Mono or Gecko download dialogs, no menu entries written to the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# wineboot and the programs must agree on having no display; mixing the two
# makes Wine wait for a display that never answers.
unset DISPLAY WAYLAND_DISPLAY

ready=$prefix/.corvane-ready
log=$prefix/.corvane-boot.log

# Wine's server and its system processes outlive the program that starts
# them and keep its standard output and error open; ctest waits for those to
# close, so a test that started them would last until they exit. They are
# therefore started here, detached from the caller's output (and from the
# lock, which they would otherwise hold for as long as they run).
detached() {
  if ! "$@" </dev/null >>"$log" 2>&1 9>&-; then
    echo "$0: '$*' failed; see $log" >&2
    exit 1
  fi
}

create_prefix() {
  detached wineboot -i
  # Without this, a crashing program waits on a dialog instead of exiting.
  detached wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  touch "$ready"
}

mkdir -p "$prefix" "$HOME"
# ctest starts tests in parallel: one creates the prefix and starts its Wine,
# the others wait for that and then find it running.
exec 9>"$prefix/.corvane-boot.lock"
flock 9
[ -e "$ready" ] || create_prefix
# Starting a server fails (status 2) when the prefix's server is running. One
# that was just started lingers a few seconds after its last program, so that
# back-to-back tests find it running; wineboot then starts the system
# processes that the first program would otherwise start itself.
if wineserver -p3 </dev/null >/dev/null 2>&1 9>&-; then
  detached wineboot
fi
flock -u 9
exec 9>&-

# Now and then Wine itself fails to start a program ("ShellExecuteEx failed:
# Internal error"), before any of it runs; that start is tried again, twice at
# most. The program's own output is kept apart until it ends so that Wine's
# text can be told from it, and then passed on, each stream to its own.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  [ "$status" -ne 0 ] && [ "$attempt" -lt 3 ] && grep -qs 'ShellExecuteEx failed' "$out" "$err" ||
    break
  echo "$0: Wine could not start $1 (attempt $attempt); trying again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
