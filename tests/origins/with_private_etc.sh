#!/bin/sh
# Runs a command with /etc writable in a private mount namespace (an overlay
# whose changes vanish with it), so that a test can write the machine's
# allowed-origins list without touching the real one.
#   with_private_etc.sh COMMAND [ARGS...]
# Exits 77 (skipped) where the system grants no user namespace.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-etc.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
mkdir "$work/upper" "$work/work"
if ! unshare -Urm true 2>/dev/null; then
  echo "no user namespace here: the machine's list cannot be written"
  exit 77
fi
unshare -Urm sh -c '
  mount -t overlay overlay -o "lowerdir=/etc,upperdir=$1/upper,workdir=$1/work" /etc || exit 2
  shift
  CORVANE_PRIVATE_ETC=1 exec "$@"' sh "$work" "$@"
