#!/usr/bin/env bash
# Installs what the builds and tests need from Debian's packages, and the
# TypeScript compiler that checks the declarations (npm, pinned by
# tools/typescript/package-lock.json, into tools/typescript). Safe to run
# again: it only asks apt or npm when something is missing.
#   tools/setup.sh            everything (native, Windows cross builds, Wine, real browser,
#                             checks, TypeScript)
#   tools/setup.sh demo       only what the demo needs
#   tools/setup.sh native     only what the Linux plug-in's build needs
set -euo pipefail

# dpkg-dev and file: cpack's Debian package finds the library's dependencies with them.
native=(g++ cmake ninja-build googletest libboost-dev pkg-config dpkg-dev file)
browser=(libqt5webkit5-dev xvfb xauth)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386)
# Fuzzers, the memory checker and the packages' builders.
checks=(clang-16 libfuzzer-16-dev valgrind wixl msitools)

case "${1:-all}" in
  native) want=("${native[@]}") ;;
  demo) want=("${native[@]}" "${browser[@]}") ;;
  *) want=("${native[@]}" "${browser[@]}" "${windows[@]}" "${checks[@]}") ;;
esac

typescript=0
[ "${1:-all}" = all ] && typescript=1

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (with its own npm): the commands decide.
if [ "$typescript" -eq 1 ] && ! { command -v node && command -v npm; } >/dev/null; then
  missing+=(nodejs npm)
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
    $sudo dpkg --add-architecture i386
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

if [ "$typescript" -eq 1 ]; then
  folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/typescript
  installed=$folder/node_modules/.package-lock.json
  if [ ! -f "$installed" ] || [ "$folder/package-lock.json" -nt "$installed" ]; then
    echo "Installing the TypeScript compiler into $folder"
    npm ci --prefix "$folder" --ignore-scripts --no-audit --no-fund --loglevel=error
  fi
fi
