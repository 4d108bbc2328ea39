# Lays out, on the Linux side, folders holding symbolic links for the Windows
# tests under Wine (which shows such a link to a folder as a reparse point).
#   cmake -DROOT=<folder> -P linux_links.cmake
file(REMOVE_RECURSE ${ROOT})
foreach(test reparse)
  set(top ${ROOT}/${test})
  file(MAKE_DIRECTORY ${top}/outside ${top}/tree/sub)
  file(WRITE ${top}/outside/keep.txt "keep")
  file(WRITE ${top}/tree/sub/file.txt "file")
  file(CREATE_LINK ${top}/outside ${top}/tree/link SYMBOLIC)
endforeach()
