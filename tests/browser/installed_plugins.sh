# shellcheck shell=bash
# Sourced by run_page.sh and the package tests. The real browser's own search
# looks in the user's ~/.mozilla/plugins, in MOZ_PLUGIN_PATH and in the
# system's plug-in folders below (the ones QtWebKit 5.212 names), where the
# Debian package puts its copy. Of two plug-ins with the same name and MIME
# type the engine keeps one, whichever its hash order meets first, so an
# installed copy could stand in for the one under test. The browser therefore
# runs with such folders hidden behind empty ones, in a private mount
# namespace, where the system allows one.
# CORVANE_SYSTEM_PLUGIN_FOLDERS (separated by ":") adds folders to the list,
# for the test of the hiding itself.
corvane_system_plugin_folders=(
  /usr/lib/browser/plugins /usr/local/lib/mozilla/plugins /usr/lib/firefox/plugins
  /usr/lib64/browser-plugins /usr/lib/browser-plugins /usr/lib/mozilla/plugins
  /usr/local/netscape/plugins /opt/mozilla/plugins /opt/mozilla/lib/plugins /opt/netscape/plugins
  /opt/netscape/communicator/plugins /usr/lib/netscape/plugins /usr/lib/netscape/plugins-libc5
  /usr/lib/netscape/plugins-libc6 /usr/lib64/netscape/plugins /usr/lib64/mozilla/plugins
  /usr/lib/nsbrowser/plugins /usr/lib64/nsbrowser/plugins
)
if [ -n "${CORVANE_SYSTEM_PLUGIN_FOLDERS:-}" ]; then
  IFS=: read -r -a corvane_added_plugin_folders <<<"$CORVANE_SYSTEM_PLUGIN_FOLDERS"
  corvane_system_plugin_folders+=("${corvane_added_plugin_folders[@]}")
fi

# The files of the folders given (system folders when none) that declare the
# file-access plug-in's MIME type, one a line.
corvane_installed_plugins() {
  local folders=("$@") folder
  [ ${#folders[@]} -gt 0 ] || folders=("${corvane_system_plugin_folders[@]}")
  for folder in "${folders[@]}"; do
    [ -d "$folder" ] || continue
    grep -lsaF 'application/x-corvane-plugin' "$folder"/* 2>/dev/null || true
  done
}

# The folders that hold those files, one a line.
corvane_installed_plugin_folders() {
  local file
  corvane_installed_plugins "$@" | while read -r file; do dirname "$file"; done | sort -u
}

# Whether this system lets an unprivileged process hide a folder in a private
# mount namespace (user namespaces on, and unshare there).
corvane_can_hide_folders() {
  command -v unshare >/dev/null || return 1
  local probe status=0
  probe=$(mktemp -d "${TMPDIR:-/tmp}/corvane-hide.XXXXXX") || return 1
  unshare --user --map-root-user --mount sh -c 'mount --bind "$1" "$1"' sh "$probe" \
    >/dev/null 2>&1 || status=1
  rmdir "$probe"
  return $status
}

# Runs the command with each folder given before "--" hidden behind EMPTY, an
# empty folder; the command sees the folders empty, everybody else sees them
# as they are.
#   corvane_run_hiding EMPTY FOLDER... -- COMMAND...
corvane_run_hiding() {
  unshare --user --map-root-user --mount sh -c '
    empty=$1; shift
    while [ "$1" != -- ]; do mount --bind "$empty" "$1" || exit 2; shift; done
    shift
    exec "$@"' sh "$@"
}

# A one-line account of the installed copies for a test's output; nothing
# when there are none.
corvane_installed_note() {
  local files
  files=$(corvane_installed_plugins "$@" | tr '\n' ' ')
  [ -n "$files" ] || return 0
  if corvane_can_hide_folders; then
    echo "note: installed plug-in copies ${files}are hidden from the browser for this test"
  else
    echo "note: installed plug-in copies ${files}are visible to the browser (no private mount namespace here)"
  fi
}
