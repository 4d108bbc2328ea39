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
# and, first, the code's style (clang-format-16 --dry-run -Werror on every C++ file).
# It ends with one line "N passed, M failed, K skipped" for the whole run, then the
# reasons of the skipped tests, counted by reason.
#   tools/test.sh [preset...]     only the presets named (and only the packages they need)
#   CORVANE_JOBS=N                builds and tests with N jobs (default: every core)
# Tests keep their scratch folders in build/tmp (TMPDIR), which the run removes;
# one of ours left there (corvane-*) fails the run.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux linux-asan linux-tsan macos-entry linux-fuzz win32 win64)

# The package groups of tools/setup.sh that each preset needs.
groups=(native style)
for preset in "${presets[@]}"; do
  case "$preset" in
    linux) groups+=(browser memcheck debian typescript) ;;
    linux-fuzz) groups+=(fuzz) ;;
    win32 | win64) groups+=(windows) ;;
  esac
done
"$root/tools/setup.sh" "${groups[@]}" || exit 1

jobs=${CORVANE_JOBS:-$(nproc)}
started=$(date +%s)
passed=0
failed=0
skipped=0
summary=()
mkdir -p build
skips=$root/build/skip-reasons.txt
: >"$skips"
export TMPDIR=$root/build/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# Copies of the plug-in already installed stay where they are: the real-browser
# tests hide them from the browser (tests/browser/installed_plugins.sh).
# shellcheck source=tests/browser/installed_plugins.sh
. "$root/tests/browser/installed_plugins.sh"
for copy in $(corvane_installed_plugins) $(corvane_installed_plugins "$HOME/.mozilla/plugins"); do
  echo "note: a Corvane plug-in is installed at $copy; the tests leave it alone and do not use it"
done

echo "=== style: clang-format-16 --dry-run -Werror"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if clang-format-16 --dry-run -Werror "${sources[@]}" 2>"$root/build/style.log"; then
  passed=$((passed + 1))
  summary+=("style: ${#sources[@]} files as .clang-format has them")
else
  head -n 40 "$root/build/style.log"
  unformatted=$(grep -c 'error: code should be clang-formatted' "$root/build/style.log")
  failed=$((failed + 1))
  summary+=("style: $unformatted places not formatted (clang-format-16 -i <file> mends them)")
fi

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

# The reason of each skipped test in ctest's JUnit report, one a line: the
# text that GoogleTest prints below "Skipped", else ctest's own word for it.
junit_skip_reasons() {
  [ -f "$1" ] || return 0
  awk '
    function unescape(t) {
      gsub(/&lt;/, "<", t); gsub(/&gt;/, ">", t); gsub(/&quot;/, "\"", t); gsub(/&apos;/, "'"'"'", t)
      gsub(/&amp;/, "\\&", t)
      return t
    }
    /<testcase / { inside = 1; skip = ""; reason = ""; after = 0
                   if (/status="disabled"/) { print "disabled"; inside = 0 } next }
    inside && /<skipped message="/ { skip = $0; sub(/.*<skipped message="/, "", skip); sub(/".*/, "", skip) }
    inside && after && reason == "" { reason = $0; after = 0 }
    inside && /: Skipped$/ { after = 1 }
    inside && /<\/testcase>/ { if (skip != "") print unescape(reason != "" ? reason : skip); inside = 0 }
  ' "$1"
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
    junit_skip_reasons "$junit" | sed "s/^/$preset: /" >>"$skips"
  fi
  # Wine keeps a server per prefix alive for a while; end ours now.
  if [ -d "$build/wine-prefix" ]; then
    WINEPREFIX="$root/$build/wine-prefix" wineserver -k 2>/dev/null || true
  fi
done

# Scratch folders of our own tests must go with their test; what the tools
# leave (Wine's server folder, lintian's caches) goes with the run.
mapfile -t left < <(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'corvane-*')
if [ ${#left[@]} -gt 0 ]; then
  failed=$((failed + 1))
  summary+=("temporary folder: the tests left ${left[*]#"$TMPDIR"/}")
fi
rm -rf "$TMPDIR"

echo
echo "=== summary ($(( $(date +%s) - started )) s)"
printf '%s\n' "${summary[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
if [ -s "$skips" ]; then
  echo "skipped, by reason:"
  sed 's/^[^:]*: //' "$skips" | sort | uniq -c | sort -rn
fi
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
