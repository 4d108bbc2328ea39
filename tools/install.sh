#!/usr/bin/env bash
# Installs the Linux file-access plug-in where browsers find it.
#   tools/install.sh --user               builds npostrel.so and copies it into
#                                         ~/.mozilla/plugins/ (this user only)
#   tools/install.sh --user --uninstall   removes it from there again
#   tools/install.sh                      builds the Debian package and installs it
#                                         for every user (/usr/lib/mozilla/plugins/)
#   tools/install.sh --uninstall          removes that package
#   --plugin FILE                         installs FILE (a built npostrel.so) instead
#                                         of building one (--user only)
# Builds go to build/package, a build of the plug-ins alone (no tests, no
# benchmarks); CORVANE_INSTALL_BUILD=DIR names another folder, configured as
# it is.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CORVANE_INSTALL_BUILD:-$root/build/package}
configure=()
[ -n "${CORVANE_INSTALL_BUILD:-}" ] || configure=(-DCORVANE_TESTS=OFF)
package="browser-plugin-corvane"
user=0 uninstall=0 plugin=""

usage() {
  sed -n '2,13s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --user) user=1 ;;
    --uninstall) uninstall=1 ;;
    --plugin)
      [ $# -ge 2 ] || usage
      plugin=$2
      shift
      ;;
    *) usage ;;
  esac
  shift
done
[ -z "$plugin" ] || [ "$user" -eq 1 ] || usage

build_plugin() {
  "$root/tools/setup.sh" native
  cmake --preset linux -S "$root" -B "$build" "${configure[@]}" --log-level=WARNING >/dev/null
  cmake --build "$build" --target npostrel
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ "$user" -eq 1 ]; then
  folder=$HOME/.mozilla/plugins
  if [ "$uninstall" -eq 1 ]; then
    if [ ! -e "$folder/npostrel.so" ]; then
      echo "Nothing to remove: $folder/npostrel.so is not installed"
      exit 0
    fi
    rm -f "$folder/npostrel.so"
    echo "Removed $folder/npostrel.so"
    # The folders go only when nothing else of the user's lives in them.
    for emptied in "$folder" "$HOME/.mozilla"; do
      rmdir "$emptied" 2>/dev/null && echo "Removed the emptied folder $emptied"
    done
    exit 0
  fi
  if [ -z "$plugin" ]; then
    build_plugin
    stage=$build/user-install
    rm -rf "$stage"
    cmake --install "$build" --component plugins --prefix "$stage" --strip >/dev/null
    plugin=$stage/lib/mozilla/plugins/npostrel.so
  fi
  mkdir -p "$folder"
  # A new file rather than an overwrite: a browser that has the old one
  # mapped keeps its copy intact.
  install -m 644 "$plugin" "$folder/npostrel.so.new"
  mv -f "$folder/npostrel.so.new" "$folder/npostrel.so"
  echo "Installed $folder/npostrel.so; restart the browser to load it."
  exit 0
fi

if [ "$uninstall" -eq 1 ]; then
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "Nothing to remove: the package $package is not installed"
    exit 0
  fi
  $sudo apt-get remove -y -q "$package"
  exit 0
fi
build_plugin
out=$build/packages
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/"${package}"_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$deb"
