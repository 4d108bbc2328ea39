#!/usr/bin/env bash
# Lays out the folder that docs/demo.png shows: fixed names, contents, sizes
# and dates, so that the picture changes only when the page does.
#   examples/demo_scene.sh FOLDER     FOLDER must not exist yet
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
folder=$1
mkdir "$folder"
cd "$folder"
mkdir notes archive
# The note as writeTextFile leaves it: a byte order mark, then UTF-8 text.
printf '\xef\xbb\xbfBuy milk\nCaf\xc3\xa9 at 10 with J\xc3\xbcrgen \xe2\x80\x93 \xe2\x82\xac4\n' >notes/todo.txt
printf '\xef\xbb\xbfCall the printer shop\n' >notes/calls.txt
printf 'month,visits\n2024-04,1312\n2024-05,1587\n' >data.csv
printf '# Scratch\n\nNotes and reports of the demo.\n' >readme.md
truncate -s 245760 archive/report-2024-q1.pdf
truncate -s 3145728 archive/scans.zip
stamp() { touch -h -d "$1 UTC" "${@:2}"; }
stamp '2024-05-02 09:30' notes/todo.txt
stamp '2024-04-28 17:05' notes/calls.txt
stamp '2024-05-01 08:12' data.csv
stamp '2024-03-15 11:00' readme.md
stamp '2024-04-02 16:45' archive/report-2024-q1.pdf
stamp '2024-04-30 10:20' archive/scans.zip
# Folders last: laying out their entries changed their dates.
stamp '2024-05-02 09:30' notes
stamp '2024-04-30 10:20' archive
