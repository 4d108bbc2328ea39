#!/usr/bin/env bash
# Runs one page in the real browser, inside a private X server and a private
# temporary folder that both go away afterwards.
#   run_page.sh BROWSER PLUGIN PAGE [BROWSER-OPTIONS ...]
# The browser sees only PLUGIN (MOZ_PLUGIN_PATH, and a fresh HOME so that no
# per-user plug-in folder is scanned). PLUGIN "-" hands it none: it then finds
# plug-ins by its own search, in the MOZ_PLUGIN_PATH and HOME of the caller.
# Either way a copy that a package installed in a system folder is hidden
# from it (installed_plugins.sh), where the system allows that.
# The page receives a writable scratch folder as its query parameter "tmp", a
# second one on a memory file system as "mem" (where there is one: a copy
# between the two moves its bytes) and the browser's HOME as "home"; a script PAGE's name with .setup.sh in place of
# .html, when there is one, lays out files in that folder first. The exit
# status is the browser's.
# CORVANE_PAGE_USER_ORIGINS and CORVANE_PAGE_MACHINE_ORIGINS, when not empty,
# are the user's and the machine's allowed-origins lists (entries separated
# by blanks); the machine's is written into a private mount namespace's /etc.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BROWSER PLUGIN PAGE [BROWSER-OPTIONS ...]" >&2
  exit 2
fi
browser=$1 plugin=$2 page=$3
shift 3

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/browser/installed_plugins.sh
. "$here/installed_plugins.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-browser.XXXXXX") || exit 2
memory=""
[ -d /dev/shm ] && [ -w /dev/shm ] && memory=$(mktemp -d /dev/shm/corvane-browser.XXXXXX)
xvfb=""
cleanup() {
  [ -z "$memory" ] || rm -rf "$memory"
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$work/plugins" "$work/home" "$work/cache" "$work/config" "$work/data" "$work/scratch" \
  "$work/no-media" "$work/empty"
mkdir -m 700 "$work/runtime"
home=$work/home
search=(MOZ_PLUGIN_PATH="$work/plugins" HOME="$home")
if [ "$plugin" = - ]; then
  home=$HOME
  search=(HOME="$home")
  [ -z "${MOZ_PLUGIN_PATH:-}" ] || search+=(MOZ_PLUGIN_PATH="$MOZ_PLUGIN_PATH")
else
  ln -s "$(realpath "$plugin")" "$work/plugins/"
fi

# The lists, one entry a line.
write_list() {
  mkdir -p "$(dirname "$2")"
  printf '%s\n' $1 >"$2"
}
[ -z "${CORVANE_PAGE_USER_ORIGINS:-}" ] ||
  write_list "$CORVANE_PAGE_USER_ORIGINS" "$work/config/corvane/allowed-origins"
in_private_etc=()
if [ -n "${CORVANE_PAGE_MACHINE_ORIGINS:-}" ]; then
  write_list "$CORVANE_PAGE_MACHINE_ORIGINS" "$work/etc/upper/corvane/allowed-origins"
  mkdir "$work/etc/work"
  in_private_etc=(unshare -Urm sh -c
    'mount -t overlay overlay -o "lowerdir=/etc,upperdir=$0/upper,workdir=$0/work" /etc &&
     exec "$@"' "$work/etc")
fi

setup=${page%.html}.setup.sh
if [ -f "$setup" ] && ! bash "$setup" "$work/scratch"; then
  echo "page set-up failed: $setup" >&2
  exit 2
fi

# Xvfb writes its display number to descriptor 3 once it accepts clients;
# -terminate ends it when the browser disconnects, even if this script is
# killed before its clean-up runs.
start_xvfb() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -terminate -screen 0 1024x768x24 \
    3>"$work/displayfd" 2>"$work/xvfb.log" &
  xvfb=$!
  local number=""
  read -r -t 20 number <"$work/displayfd"
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 2
  fi
  display=:$number
}
display=${CORVANE_PAGE_DISPLAY:-}
[ -n "$display" ] || start_xvfb

hide=()
mapfile -t installed < <(corvane_installed_plugin_folders)
if [ ${#installed[@]} -gt 0 ]; then
  if corvane_can_hide_folders; then
    hide=(corvane_run_hiding "$work/empty" "${installed[@]}" --)
  else
    echo "note: the browser also sees the plug-in installed in ${installed[*]}" >&2
  fi
fi

# The engine starts GStreamer on its first page; an empty media plug-in folder
# spares the scan of every installed media plug-in (about 0.3 s a page).
"${hide[@]}" "${in_private_etc[@]}" env -u MOZ_PLUGIN_PATH DISPLAY="$display" QT_QPA_PLATFORM=xcb "${search[@]}" \
  GST_PLUGIN_SYSTEM_PATH_1_0="$work/no-media" GST_PLUGIN_PATH_1_0="$work/no-media" \
  TMPDIR="$work" \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$browser" "$page" tmp="$work/scratch" mem="$memory" home="$home" "$@"
