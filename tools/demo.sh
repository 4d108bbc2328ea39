#!/usr/bin/env bash
# The demo, for a fresh Debian machine: installs the packages that it needs,
# builds the file-access plug-in and a small real browser, and runs
# examples/demo.html (a small file browser) in that browser.
#   tools/demo.sh          without a screen (a private X server): the page's tour
#                          runs in a scratch folder and prints what it did, step by
#                          step; the page as it then stands is saved as
#                          build/linux/demo.png (the tree stays as it was)
#   tools/demo.sh --show   in a window on your display, for you to browse; the tour
#                          fills the scratch folder first; close the window to end
#   tools/demo.sh --update-screenshot
#                          saves docs/demo.png: the page showing the fixed folder
#                          of examples/demo_scene.sh (laid out in /tmp/corvane-demo),
#                          so that the picture changes only when the page does
#   CORVANE_DEMO_BUILD=DIR tools/demo.sh   builds in DIR instead of build/linux
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CORVANE_DEMO_BUILD:-$root/build/linux}
show=0 update=0
case "${1:-}" in
  "") ;;
  --show) show=1 ;;
  --update-screenshot) update=1 ;;
  *)
    sed -n '2,16s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { sed -n '2,16s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2; }
if [ "$show" -eq 1 ] && [ -z "${DISPLAY:-}" ]; then
  echo "tools/demo.sh --show needs a display (DISPLAY is not set)" >&2
  exit 2
fi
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
if [ "$show" -eq 1 ]; then
  CORVANE_PAGE_DISPLAY=$DISPLAY "$run_page" "$browser" "$plugin" "$root/examples/demo.html" --show
elif [ "$update" -eq 1 ]; then
  # A fixed place: the picture shows the folder's path.
  scene=/tmp/corvane-demo
  if [ -e "$scene" ]; then
    echo "$scene exists already; remove it (or wait for the other demo run) and try again" >&2
    exit 1
  fi
  trap 'rm -rf "$scene"' EXIT
  "$root/examples/demo_scene.sh" "$scene"
  "$run_page" "$browser" "$plugin" "$root/examples/demo.html" --screenshot "$root/docs/demo.png" \
    scene="$scene"
  echo "Saved docs/demo.png"
else
  "$run_page" "$browser" "$plugin" "$root/examples/demo.html" --screenshot "$build/demo.png"
  echo "Saved $build/demo.png"
fi
