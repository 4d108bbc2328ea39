#!/usr/bin/env bash
# docs/demo.png is made from a fixed scene (tools/demo.sh --update-screenshot):
# two renderings of the scene must be the same picture, or the committed one
# would change with every run.
#   demo_scene_test.sh SOURCE RUN_PAGE BROWSER PLUGIN
set -euo pipefail
source=$1 run_page=$2 browser=$3 plugin=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-scene.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$source/examples/demo_scene.sh" "$scratch/scene"
for run in first second; do
  "$run_page" "$browser" "$plugin" "$source/examples/demo.html" --screenshot "$scratch/$run.png" \
    scene="$scratch/scene" >"$scratch/$run.log" 2>&1 || { cat "$scratch/$run.log"; exit 1; }
done
if ! cmp -s "$scratch/first.png" "$scratch/second.png"; then
  echo "FAILED: two renderings of the fixed scene differ" >&2
  exit 1
fi
echo "passed: the scene renders the same picture twice"
