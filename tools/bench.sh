#!/usr/bin/env bash
# Builds and runs the benchmark program and writes its table:
#   tools/bench.sh [preset] [corvane_bench options...]
# preset: linux (the default), or win64/win32 to run the Windows build under
# Wine. Options pass on to the program (--quick, --only TEXT, --rounds N,
# --dir FOLDER). The table goes to standard output and to
# build/<preset>/bench.md, from where it is copied into the README by hand;
# what the plug-in logs on standard error goes to build/<preset>/bench.log.
# On Linux the program runs on two cores of its own choosing (the last two;
# BENCH_CORES=all lets it run anywhere, BENCH_CORES=2,3 picks others): on a
# shared machine the scheduler otherwise moves the pump's threads about and
# the same case spreads over a factor of two, plug-in and baseline alike.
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
cores=${BENCH_CORES:-$(($(nproc) - 2)),$(($(nproc) - 1))}
where="$(nproc) cores"
case "$preset" in
  win*) ;;
  *)
    if [ "$cores" != all ] && [ "$(nproc)" -ge 2 ]; then
      run=(taskset -c "$cores" "${run[@]}")
      where="cores $cores of $(nproc)"
    fi
    ;;
esac
{
  echo "Measured $(date -u +%Y-%m-%d) on $where, $(uname -sr), preset $preset${*:+, options $*}."
  echo
  "${run[@]}" "$@" 2>"$build/bench.log" || {
    echo "corvane_bench failed; see $build/bench.log" >&2
    exit 1
  }
} | tee "$build/bench.md"
