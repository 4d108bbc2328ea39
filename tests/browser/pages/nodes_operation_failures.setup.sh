# A file the page cannot make read-only through the plug-in.
#   nodes_operation_failures.setup.sh SCRATCH
set -eu
printf 'locked' > "$1/locked.txt"
chmod 0444 "$1/locked.txt"
