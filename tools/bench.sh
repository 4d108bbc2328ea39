#!/usr/bin/env bash
# Builds and runs the benchmark program and writes its table:
#   tools/bench.sh [preset] [corvane_bench options...]
# preset: linux (the default), or win64/win32 to run the Windows build under
# Wine. Options pass on to the program (--quick, --only TEXT, --rounds N,
# --dir FOLDER). The table goes to standard output and to
# build/<preset>/bench.md, from where it is copied into the README by hand;
# what the plug-in logs on standard error goes to build/<preset>/bench.log.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=linux
case "${1:-}" in
  linux | linux-asan | linux-tsan | macos-entry | win32 | win64)
    preset=$1
    shift
    ;;
esac
build=build/$preset
cmake --preset "$preset" >/dev/null
cmake --build "$build" -j "$(nproc)" --target corvane_bench npostrel >/dev/null

case "$preset" in
  win*) run=("$root/tools/wine-run.sh" "$build/bench/corvane_bench.exe" "$build/fileaccess/npostrel.dll") ;;
  *) run=("$build/bench/corvane_bench" "$build/fileaccess/npostrel.so") ;;
esac
{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(uname -sr), preset $preset${*:+, options $*}."
  echo
  "${run[@]}" "$@" 2>"$build/bench.log" || {
    echo "corvane_bench failed; see $build/bench.log" >&2
    exit 1
  }
} | tee "$build/bench.md"
