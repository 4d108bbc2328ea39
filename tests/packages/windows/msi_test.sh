#!/usr/bin/env bash
# The per-user MSI under Wine, in a Wine prefix of its own so that no other
# test's registry or files mix in: a silent msiexec /i, the keys and the DLLs
# checked by registered_plugins.exe (which loads each registered Path in the
# stand-in browser), then msiexec /x, after which the user's registry and
# files are as they were before the install. When the other architecture's
# package and checker are given (and built), both are installed side by side
# and each is checked while the other is installed and after it is removed.
#   msi_test.sh WINE_RUN PREFIX MSI CHECKER [OTHER_MSI OTHER_CHECKER]
set -euo pipefail
wine_run=$1
export CORVANE_WINEPREFIX=$2
shift 2
msis=("$1") checkers=("$2")
if [ $# -ge 4 ] && [ -f "$3" ] && [ -f "$4" ]; then
  msis+=("$3") checkers+=("$4")
elif [ $# -ge 4 ]; then
  echo "note: $3 is not built; the side-by-side install is not checked"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-msi.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
windows() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

# The user's registry without Wine's own settings (it keeps window metrics
# there) and the empty folders of the installer's per-user bookkeeping (made
# on its first use, kept like the system's), and the files of the prefix
# without the system and temporary ones.
snapshot() {
  "$wine_run" reg export HKCU "$(windows "$scratch/$1.reg")" /y >/dev/null
  iconv -f UTF-16LE -t UTF-8 "$scratch/$1.reg" | tr -d '\r' |
    awk '/^\[/ { skip = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 } !skip' |
    grep -Ev '^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Installer(\\(Features|Products|UpgradeCodes))?\]$|^$' \
      >"$scratch/$1.hkcu"
  (cd "$CORVANE_WINEPREFIX/drive_c" &&
    find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort) >"$scratch/$1.files"
}

# msiexec /i|/x <package index>
msiexec() {
  local action=$1 msi=${msis[$2]} log=$scratch/msiexec-$2-${1#/}.log rc=0
  "$wine_run" msiexec "$action" "$(windows "$msi")" /qn /l*v "$(windows "$log")" || rc=$?
  if [ "$rc" -ne 0 ]; then
    iconv -f UTF-16LE -t UTF-8 "$log" 2>/dev/null | tail -n 40 || true
    fail "msiexec $action $(basename "$msi") answered $rc"
  fi
}

# check Installed|Removed <package index>
check() {
  local filter='Removed.*'
  [ "$1" = Installed ] && filter='Package/Installed.*'
  "$wine_run" "${checkers[$2]}" --gtest_filter="$filter" >"$scratch/check.log" 2>&1 ||
    { cat "$scratch/check.log"; fail "$1 check of $(basename "${msis[$2]}")"; }
  grep -E '^\[  (PASSED|FAILED) ' "$scratch/check.log" | sed "s|^|$(basename "${msis[$2]}") $1: |"
}

arch_of() {
  local name
  name=$(basename "$1" .msi)
  echo "${name##*-}"
}

# What the packages declare, before Wine (which asks no one for rights) runs
# them: a per-user install that needs no elevation (word count bit 8 of the
# summary, no ALLUSERS), for the architecture its name says, writing only
# the current user's registry.
for msi in "${msis[@]}"; do
  arch=$(arch_of "$msi")
  words=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
  if [ -z "$words" ] || [ $((words & 8)) -eq 0 ]; then
    fail "$(basename "$msi") asks for elevation (word count $words)"
  fi
  ! msiinfo export "$msi" Property | grep -q '^ALLUSERS' || fail "$(basename "$msi") installs for all users"
  platform=$arch
  [ "$arch" = x86 ] && platform=Intel
  msiinfo suminfo "$msi" | grep -qx "Template: $platform;1033" || fail "$(basename "$msi") is not an $arch package"
  roots=$(msiinfo export "$msi" Registry | awk -F'\t' 'NR > 3 { print $2 }' | sort -u | tr '\n' ' ')
  [ "$roots" = "1 " ] || fail "$(basename "$msi") writes registry roots other than HKCU: $roots"
done

# A run that failed half-way may have left packages installed.
for i in "${!msis[@]}"; do
  "$wine_run" msiexec /x "$(windows "${msis[$i]}")" /qn >/dev/null 2>&1 || true
done
snapshot before

{
  echo "<user>/AppData/Local/Ostrel"
  echo "<user>/AppData/Local/Ostrel/Corvane Plugins"
  for msi in "${msis[@]}"; do
    arch=$(arch_of "$msi")
    printf '<user>/AppData/Local/Ostrel/Corvane Plugins/%s\n' "$arch" "$arch/npostrel.dll" "$arch/npwendel.dll"
  done
} | sort >"$scratch/expected"

for i in "${!msis[@]}"; do msiexec /i "$i"; done
for i in "${!msis[@]}"; do check Installed "$i"; done
snapshot installed
comm -13 "$scratch/before.files" "$scratch/installed.files" | sed 's|^\./users/[^/]*/|<user>/|' |
  sort >"$scratch/added"
diff -u "$scratch/expected" "$scratch/added" || fail "the install made other files than its folders and DLLs"
# The connector's key is the product installer's: the packages leave it alone.
for view in /reg:32 /reg:64; do
  if "$wine_run" reg query 'HKLM\SOFTWARE\Ostrel' $view >/dev/null 2>&1; then
    fail "the install wrote HKLM\\SOFTWARE\\Ostrel ($view)"
  fi
done
if grep -qi '^\[HKEY_CURRENT_USER\\Software\\Ostrel\\Corvane\]' "$scratch/installed.hkcu"; then
  fail "the install wrote a Corvane key of the product's own"
fi

# The last package installed goes first; the first one must not notice.
for ((i = ${#msis[@]} - 1; i >= 0; i--)); do
  msiexec /x "$i"
  check Removed "$i"
  for ((j = 0; j < i; j++)); do check Installed "$j"; done
done
snapshot after
diff -u "$scratch/before.hkcu" "$scratch/after.hkcu" || fail "the uninstall left registry changes"
diff -u "$scratch/before.files" "$scratch/after.files" || fail "the uninstall left files"
echo passed
