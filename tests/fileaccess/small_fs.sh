#!/bin/sh
# The CTest fixture of kept_content_test: a tmpfs of 1 MiB at FOLDER.
#   small_fs.sh mount|unmount FOLDER
# Mounting needs root; without it the tests that want the file system skip.
# The file "mounted" inside tells the tests that the small file system is there.
set -u
folder=$2
case "$1" in
  mount)
    mkdir -p "$folder"
    mountpoint -q "$folder" || mount -t tmpfs -o size=1m,mode=0777 corvane-small-fs "$folder" ||
      echo "could not mount a tmpfs at $folder; its tests skip"
    mountpoint -q "$folder" && : >"$folder/mounted"
    ;;
  unmount)
    mountpoint -q "$folder" && umount "$folder"
    ;;
esac
exit 0
