#!/usr/bin/env bash
# The Debian package as an administrator gets it: built with CPack from the
# build's install rules, its control fields, its files, and, unpacked into a
# scratch root, found by the real browser's own plug-in search.
#   deb_package_test.sh CPACK BUILD VERSION RUN_PAGE BROWSER PAGE
#   An installed copy of the package (or any other in the system's plug-in
#   folders) is hidden from the browser where the system allows it, and the
#   test says so; where it does not, the browser's view after the removal is
#   not checked.
set -euo pipefail
cpack=$1 build=$2 version=$3 run_page=$4 browser=$5 page=$6
# shellcheck source=tests/browser/installed_plugins.sh
. "$(dirname "$run_page")/installed_plugins.sh"
corvane_installed_note
package="browser-plugin-corvane"
plugins=usr/lib/mozilla/plugins

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not build the package"; }
debs=("$scratch/out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb, got: ${debs[*]}"; fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "${package}_${version}_${arch}.deb" ] || fail "package file $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# The runtimes that the library links, with the versions that it needs.
for lib in libc6 libstdc++6; do
  field Depends | tr ',' '\n' | sed 's/^ *//' | grep -qF "$lib (>= " ||
    fail "Depends lacks $lib: $(field Depends)"
done
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "Corvane file-access plug-in for NPAPI browsers" ] ||
  fail "Description summary: $(head -n 1 <<<"$description")"
grep -q 'application/x-corvane-plugin' <<<"$description" || fail "Description lacks the MIME type"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# Exactly the plug-in and its documents, nothing of the build or the tests.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort >"$scratch/files"
cat >"$scratch/expected" <<LIST
./$plugins/npostrel.so
./usr/share/doc/$package/CHANGELOG.md
./usr/share/doc/$package/changelog.gz
./usr/share/doc/$package/copyright
./usr/share/doc/$package/corvane.d.ts
./usr/share/doc/$package/install.md
./usr/share/doc/$package/script-api.md
LIST
diff -u "$scratch/expected" "$scratch/files" || fail "the package holds other files"

# What Debian's policy asks of a package, as its checker reads it.
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian finds errors"; }
cat "$scratch/lintian.log"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$package/changelog.gz" | gzip -dc |
  head -n 1 | grep -qF "$package ($version)" || fail "the Debian changelog is not of release $version"

dpkg-deb -x "$deb" "$scratch/root"
readelf -h "$scratch/root/$plugins/npostrel.so" | grep -q 'Type:[[:space:]]*DYN' ||
  fail "npostrel.so is not a shared library"

# The browser searches each folder of MOZ_PLUGIN_PATH as it would search
# /usr/lib/mozilla/plugins; nothing names the library itself.
mkdir "$scratch/home"
MOZ_PLUGIN_PATH=$scratch/root/$plugins HOME=$scratch/home "$run_page" "$browser" - "$page" expect=found ||
  fail "the browser did not find the unpacked plug-in"
rm -rf "${scratch:?}/root"
if [ -n "$(corvane_installed_plugins)" ] && ! corvane_can_hide_folders; then
  echo "passed (the browser's view after the removal is not checked: it sees the installed copy)"
  exit 0
fi
MOZ_PLUGIN_PATH=$scratch/root/$plugins HOME=$scratch/home "$run_page" "$browser" - "$page" expect=absent ||
  fail "the browser found a plug-in after the unpacked tree was removed"
echo "passed"
