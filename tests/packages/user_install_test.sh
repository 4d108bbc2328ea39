#!/usr/bin/env bash
# The per-user install: tools/install.sh --user puts the plug-in into a
# scratch HOME's ~/.mozilla/plugins, where the real browser's own search
# finds it; --uninstall takes it away again, and the browser then finds none.
#   user_install_test.sh SOURCE PLUGIN RUN_PAGE BROWSER PAGE
set -euo pipefail
source=$1 plugin=$2 run_page=$3 browser=$4 page=$5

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

"$source/tools/install.sh" --user --uninstall
[ ! -e "$installed" ] || fail "$installed is still there"
[ ! -e "$HOME/.mozilla/plugins" ] || fail "the emptied plug-in folder is still there"
[ -d "$HOME/.mozilla/keep" ] || fail "the uninstall removed the user's own files"
# A system-wide install would still be found; then only the files are checked.
for dir in /usr/lib/mozilla/plugins /usr/lib64/mozilla/plugins; do
  if [ -e "$dir/npostrel.so" ]; then
    echo "passed (npostrel.so is installed in $dir, so the browser's view after uninstall is not checked)"
    exit 0
  fi
done
"$run_page" "$browser" - "$page" expect=absent || fail "the browser still found a plug-in"
echo "passed"
