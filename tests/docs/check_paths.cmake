# cmake -DSOURCE=<tree> -DFILES=<file;...> -P check_paths.cmake
# The tree's files and folders that a contributor's guide names in `code`
# spans must exist: a map of where changes go is worth only as much as its
# paths. Build folders, placeholders (<preset>) and paths outside the tree
# (/usr/..., ~/...) are not the tree's.
foreach(file IN LISTS FILES)
  file(READ ${file} text)
  string(REGEX MATCHALL "`[A-Za-z0-9_.-]+/[A-Za-z0-9_./-]*`" spans "${text}")
  foreach(span IN LISTS spans)
    string(REGEX REPLACE "^`(.*)`$" "\\1" path "${span}")
    if(path MATCHES "^build/" OR path MATCHES "^[.][.]?/")
      continue()
    endif()
    if(NOT EXISTS ${SOURCE}/${path})
      message(SEND_ERROR "${file} names ${path}, which the tree does not have")
    endif()
  endforeach()
endforeach()
