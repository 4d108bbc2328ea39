#!/usr/bin/env bash
# Installs what the builds and tests need from Debian's packages. Safe to run
# again: it only asks apt when something is missing.
#   tools/setup.sh            everything (native, Windows cross builds, Wine, real browser)
#   tools/setup.sh demo       only what the demo needs
#   tools/setup.sh native     only what the Linux plug-in's build needs
set -euo pipefail

native=(g++ cmake ninja-build googletest libboost-dev pkg-config)
browser=(libqt5webkit5-dev xvfb xauth)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386)
# Fuzzers, the memory checker and the packages' builders.
checks=(clang-16 libfuzzer-16-dev valgrind dpkg-dev wixl msitools nsis)

case "${1:-all}" in
  native) want=("${native[@]}") ;;
  demo) want=("${native[@]}" "${browser[@]}") ;;
  *) want=("${native[@]}" "${browser[@]}" "${windows[@]}" "${checks[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
