#!/usr/bin/env bash
# Builds every target and runs every test:
#   linux        the native build, its tests and the real-browser pages (QtWebKit under Xvfb),
#                every stand-in browser scenario as a fault sweep (testhost/fault_sweep.h),
#                and each test program under valgrind's memcheck
#   linux-asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   linux-tsan   the same tests under ThreadSanitizer (the bridge's pump is the threaded part)
#   macos-entry  the Linux build with the macOS entry points and the portable
#                processor code of an arm64 Mac
#   linux-fuzz   the libFuzzer targets (clang), each run for a bounded time
#   win32/win64  the Windows DLLs, their tests under Wine
# and ends with one line "N passed, M failed, K skipped" for the whole run.
#   tools/test.sh [preset...]     only the presets named
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/setup.sh"

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux linux-asan linux-tsan macos-entry linux-fuzz win32 win64)
jobs=$(nproc)
started=$(date +%s)
passed=0
failed=0
skipped=0
summary=()

# "passed failed skipped" from ctest's JUnit report, nothing when there is
# none. A test that did not run counts as skipped only when it skipped itself
# (GoogleTest's skip, a skip exit code) or is disabled; one whose program is
# missing or whose fixture failed is a failure.
junit_counts() {
  [ -f "$1" ] || return 0
  awk '
    /<testcase / {
      if (pending) failed++
      pending = 0
      if (/status="run"/) passed++
      else if (/status="disabled"/) skipped++
      else if (/status="notrun"/) pending = 1
      else failed++
      next
    }
    pending && /<skipped message="SKIP_/ { skipped++; pending = 0 }
    pending && /<\/testcase>/ { failed++; pending = 0 }
    END { if (pending) failed++; if (NR) print passed + 0, failed + 0, skipped + 0 }' "$1"
}

# The real browser loads only a plain Linux build of the plug-in. The fault
# sweeps run natively and under ASan; under Wine only the bridge is swept, as
# only the Windows builds have it. valgrind runs the native build's programs.
exclude_for() {
  case "$1" in
    linux) echo "" ;;
    linux-asan) echo "-LE browser" ;;
    win64) echo "-LE fault-sweep-npostrel" ;;
    win32) echo "-LE fault-sweep" ;;
    *) echo "-LE browser|fault-sweep|memcheck" ;;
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
  junit=$root/$build.junit.xml
  rm -f "$junit"
  # shellcheck disable=SC2046
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 $(exclude_for "$preset") \
    --output-junit "$junit" 2>&1 | tee "$build.ctest.log"
  pass="" bad="" skip=""
  read -r pass bad skip < <(junit_counts "$junit")
  if [ -z "$pass" ]; then
    failed=$((failed + 1))
    summary+=("$preset: ctest reported no result")
  else
    passed=$((passed + pass))
    failed=$((failed + bad))
    skipped=$((skipped + skip))
    summary+=("$preset: $pass passed, $bad failed, $skip skipped")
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
