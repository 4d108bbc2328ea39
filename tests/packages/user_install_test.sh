#!/usr/bin/env bash
# The per-user install: tools/install.sh --user puts the plug-in into a
# scratch HOME's ~/.mozilla/plugins, where the real browser's own search
# finds it; --uninstall takes it away again, and the browser then finds none.
#   user_install_test.sh SOURCE PLUGIN RUN_PAGE BROWSER PAGE
# A copy installed for the whole system is hidden from the browser where the
# system allows it (see deb_package_test.sh); the user's own install is never
# touched: HOME is a scratch folder.
set -euo pipefail
source=$1 plugin=$2 run_page=$3 browser=$4 page=$5
# shellcheck source=tests/browser/installed_plugins.sh
. "$(dirname "$run_page")/installed_plugins.sh"
corvane_installed_note
[ ! -e "$HOME/.mozilla/plugins/npostrel.so" ] ||
  echo "note: $HOME/.mozilla/plugins/npostrel.so (your own per-user install) is left alone"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-user.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
export HOME=$scratch/home
unset MOZ_PLUGIN_PATH
mkdir -p "$HOME/.mozilla/keep"
installed=$HOME/.mozilla/plugins/npostrel.so

"$source/tools/install.sh" --user --plugin "$plugin"
cmp -s "$plugin" "$installed" || fail "$installed is not the plug-in"
"$run_page" "$browser" - "$page" expect=found || fail "the browser did not find the installed plug-in"

said=$("$source/tools/install.sh" --user --uninstall)
[ ! -e "$installed" ] || fail "$installed is still there"
[ ! -e "$HOME/.mozilla/plugins" ] || fail "the emptied plug-in folder is still there"
[ -d "$HOME/.mozilla/keep" ] || fail "the uninstall removed the user's own files"
expected="Removed $installed
Removed the emptied folder $HOME/.mozilla/plugins"
[ "$said" = "$expected" ] || fail "the uninstall said: $said"
said=$("$source/tools/install.sh" --user --uninstall)
[ "$said" = "Nothing to remove: $installed is not installed" ] ||
  fail "a second uninstall said: $said"
if [ -n "$(corvane_installed_plugins)" ] && ! corvane_can_hide_folders; then
  echo "passed (the browser's view after uninstall is not checked: it sees the installed copy)"
  exit 0
fi
"$run_page" "$browser" - "$page" expect=absent || fail "the browser still found a plug-in"
echo "passed"
