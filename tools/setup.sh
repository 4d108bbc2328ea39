#!/usr/bin/env bash
# Installs what the builds and tests need from Debian's packages, and the
# TypeScript compiler that checks the declarations (npm, pinned by
# tools/typescript/package-lock.json, into tools/typescript). Safe to run
# again: it only asks apt or npm when something is missing.
#   tools/setup.sh            everything (native, Windows cross builds, Wine, real browser,
#                             checks, TypeScript)
#   tools/setup.sh GROUP...   only those groups:
#     native      the Linux plug-in's build and its unit tests
#     browser     the real browser (QtWebKit) and its private X server
#     memcheck    valgrind
#     style       clang-format-16, which checks the code's style
#     debian      lintian, which checks the Debian package
#     typescript  Node.js and the pinned TypeScript compiler
#     fuzz        clang-16 and libFuzzer
#     windows     the mingw-w64 cross compilers, Wine, and wixl for the MSI packages
#     demo        native and browser: what tools/demo.sh needs
# tools/test.sh asks for the groups of the presets it runs.
set -euo pipefail

# dpkg-dev and file: cpack's Debian package finds the library's dependencies with them.
native=(g++ cmake ninja-build googletest libboost-dev pkg-config dpkg-dev file)
browser=(libqt5webkit5-dev xvfb xauth)
memcheck=(valgrind)
style=(clang-format-16)
debian=(lintian)
fuzz=(clang-16 libfuzzer-16-dev)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386 wixl msitools)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
want=()
typescript=0
for group in "${groups[@]}"; do
  case "$group" in
    native) want+=("${native[@]}") ;;
    browser) want+=("${browser[@]}") ;;
    memcheck) want+=("${memcheck[@]}") ;;
    style) want+=("${style[@]}") ;;
    debian) want+=("${debian[@]}") ;;
    fuzz) want+=("${fuzz[@]}") ;;
    windows) want+=("${windows[@]}") ;;
    demo) want+=("${native[@]}" "${browser[@]}") ;;
    typescript) typescript=1 ;;
    all)
      want+=("${native[@]}" "${browser[@]}" "${memcheck[@]}" "${style[@]}" "${debian[@]}"
        "${fuzz[@]}" "${windows[@]}")
      typescript=1
      ;;
    *)
      sed -n '2,18s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
      exit 2
      ;;
  esac
done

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
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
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
