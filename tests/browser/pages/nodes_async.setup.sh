# A tree of 1 GiB: 64 files of 16 MiB in four folders, sparse so that it is
# made at once, and two small text files whose copies can be read back.
#   nodes_async.setup.sh SCRATCH
set -eu
cd "$1"
for folder in a b c d; do
  mkdir -p "tree/$folder/inner"
  for n in 1 2 3 4 5 6 7 8; do
    truncate -s 16M "tree/$folder/part-$n.bin" "tree/$folder/inner/part-$n.bin"
  done
done
printf 'first' > tree/a/first.txt
printf 'second' > tree/d/inner/second.txt
