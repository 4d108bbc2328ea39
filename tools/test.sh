#!/usr/bin/env bash
# Builds every target and runs every test:
#   linux        the native build, its tests and the real-browser pages (QtWebKit under Xvfb)
#   linux-asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   linux-tsan   the same tests under ThreadSanitizer (the bridge's pump is the threaded part)
#   macos-entry  the Linux build with the macOS entry points
#   win32/win64  the Windows DLLs, their tests under Wine
# and ends with one line "N passed, M failed, K skipped" for the whole run.
#   tools/test.sh [preset...]     only the presets named
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/setup.sh"

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux linux-asan linux-tsan macos-entry win32 win64)
jobs=$(nproc)
started=$(date +%s)
passed=0
failed=0
skipped=0
summary=()

# The real browser loads only a plain Linux build of the plug-in.
exclude_for() {
  case "$1" in
    linux | win32 | win64) echo "" ;;
    *) echo "-LE browser" ;;
  esac
}

for preset in "${presets[@]}"; do
  build=build/$preset
  echo "=== $preset: configure and build"
  mkdir -p build
  if ! cmake --preset "$preset" >"$build.configure.log" 2>&1; then
    cat "$build.configure.log"
    failed=$((failed + 1))
    summary+=("$preset: configure failed")
    continue
  fi
  if ! cmake --build "$build" -j "$jobs"; then
    failed=$((failed + 1))
    summary+=("$preset: build failed")
    continue
  fi
  echo "=== $preset: tests"
  # shellcheck disable=SC2046
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 $(exclude_for "$preset") \
    2>&1 | tee "$build.ctest.log"
  total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$build.ctest.log")
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1/p' "$build.ctest.log")
  # ctest counts a skipped test as passed; the summary keeps them apart.
  skip=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$build.ctest.log")
  if [ -z "$total" ]; then
    failed=$((failed + 1))
    summary+=("$preset: ctest reported no result")
  else
    passed=$((passed + total - bad - skip))
    failed=$((failed + bad))
    skipped=$((skipped + skip))
    summary+=("$preset: $((total - bad - skip)) passed, $bad failed, $skip skipped")
  fi
  # Wine keeps a server per prefix alive for a while; end ours now.
  if [ -d "$build/wine-prefix" ]; then
    WINEPREFIX="$root/$build/wine-prefix" wineserver -k 2>/dev/null || true
  fi
done

echo
echo "=== summary ($(( $(date +%s) - started )) s)"
printf '%s\n' "${summary[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
