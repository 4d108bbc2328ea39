# Files with sizes and times the page cannot give them through the plug-in.
#   sizes_dates_last_error.setup.sh SCRATCH
set -eu
cd "$1"
printf 'twelve bytes' > twelve.txt
touch -d '2001-09-09 01:46:40.250 UTC' twelve.txt
mkdir folder
printf 'inside' > folder/inside.txt
touch -d '2033-05-18 03:33:20 UTC' folder
ln -s twelve.txt link-to-file
ln -s no-such-target dangling
