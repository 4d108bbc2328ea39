# A folder to list, with what the page cannot make through the plug-in:
# hidden files, links, a dangling link, and the order the system lists it in.
#   listing.setup.sh SCRATCH
set -eu
cd "$1"
mkdir list empty
cd list
for f in a.txt B.TXT c.doc README .hidden "$(printf '\303\251t\303\251.txt')"; do
  printf 'x' > "$f"
done
mkdir sub folder.doc
ln -s sub link-to-folder
ln -s a.txt link-to-file.doc
ln -s no-such-target dangling.txt
ln -s no-such-target dangling
cd ..
# The order of the directory itself, unsorted, one name a line.
LC_ALL=C ls -U -A -1 --quoting-style=literal list > order.txt
