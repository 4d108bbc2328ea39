#!/usr/bin/env bash
# The demo, for a fresh Debian machine: installs the packages that it needs,
# builds the file-access plug-in and a small real browser, runs
# examples/demo.html in that browser without a screen (a private X server),
# and prints what the page's script did with the plug-in, step by step.
#   tools/demo.sh            builds in build/linux
#   CORVANE_DEMO_BUILD=DIR tools/demo.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CORVANE_DEMO_BUILD:-$root/build/linux}
cd "$root"

echo "== Checking the packages that the demo needs"
tools/setup.sh demo

echo "== Building the plug-in and the browser in $build"
cmake --preset linux -B "$build" --log-level=WARNING
paths=$build/tests/browser/paths.sh
if [ ! -f "$paths" ]; then
  echo "The build found no QtWebKit (Qt5WebKitWidgets) or no Xvfb; run tools/setup.sh demo." >&2
  exit 1
fi
cmake --build "$build" --target npostrel corvane_browser
# shellcheck source=/dev/null
. "$paths"

echo "== Running examples/demo.html in the browser"
echo
"$run_page" "$browser" "$plugin" "$root/examples/demo.html"
