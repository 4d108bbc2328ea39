#!/usr/bin/env bash
# The browser runs with installed copies of the plug-in hidden from it
# (tests/browser/installed_plugins.sh). A scratch folder joins the system's
# plug-in folders and holds a copy, and the browser is pointed at it
# through MOZ_PLUGIN_PATH: hidden, the copy is not found; where the system
# allows no private mount namespace, the browser finds it and the run says so.
#   hidden_copy_test.sh PLUGIN RUN_PAGE BROWSER PAGE
set -euo pipefail
plugin=$1 run_page=$2 browser=$3 page=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-hidden.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
mkdir "$scratch/system" "$scratch/home"
cp "$plugin" "$scratch/system/npostrel.so"
export CORVANE_SYSTEM_PLUGIN_FOLDERS=$scratch/system
# shellcheck source=tests/browser/installed_plugins.sh
. "$(dirname "$run_page")/installed_plugins.sh"

corvane_installed_plugins | grep -qxF "$scratch/system/npostrel.so" ||
  fail "the installed copy was not seen: $(corvane_installed_plugins)"
if corvane_can_hide_folders; then
  expect=absent
else
  expect=found
fi
MOZ_PLUGIN_PATH=$scratch/system HOME=$scratch/home "$run_page" "$browser" - "$page" \
  expect=$expect 2>"$scratch/stderr" || { cat "$scratch/stderr"; fail "the browser's view of the copy"; }
cat "$scratch/stderr"
[ -f "$scratch/system/npostrel.so" ] || fail "the hidden copy itself was touched"
echo "passed (the copy was $([ $expect = absent ] && echo hidden || echo "visible: no private mount namespace here"))"
