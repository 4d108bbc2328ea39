# What a page cannot make through the plug-in: links and a read-only file.
#   nodes_operations.setup.sh SCRATCH
set -eu
cd "$1"
mkdir -p outside/inner tree/sub/deeper tree/empty
printf 'keep' > outside/keep.txt
printf 'keep' > outside/inner/keep.txt
printf 'top' > tree/top.txt
printf 'deep' > tree/sub/deeper/deep.txt
ln -s ../outside tree/to-outside
ln -s no-such-target tree/dangling
ln -s outside link-to-outside
ln -s no-such-target dangling
printf 'locked' > locked.txt
chmod 0444 locked.txt
