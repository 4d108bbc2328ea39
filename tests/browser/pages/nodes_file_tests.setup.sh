# Files the page cannot make through the plug-in: modes and links.
#   nodes_file_tests.setup.sh SCRATCH
set -eu
cd "$1"
mkdir folder
printf 'locked' > readonly.txt
chmod 0444 readonly.txt
printf 'secret' > private.txt
chmod 0200 private.txt
ln -s folder link-to-folder
ln -s readonly.txt link-to-file
ln -s no-such-target dangling
