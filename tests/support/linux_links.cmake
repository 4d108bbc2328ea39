# Lays out, on the Linux side, what a Windows test under Wine cannot make
# itself: symbolic links (which Wine shows as reparse points) and read-only
# folders (a folder without write bits reads as FILE_ATTRIBUTE_READONLY). One
# folder per name, each with
#   outside/keep.txt           what the links point to
#   tree/sub/file.txt
#   tree/link -> outside
#   tree/ro-folder/file.txt    tree/ro-folder read-only
#   locked/file.txt            locked read-only
#   cmake -DROOT=<folder> -DNAMES=<name;name...> -P linux_links.cmake
if(EXISTS ${ROOT})
  file(CHMOD_RECURSE ${ROOT} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
file(REMOVE_RECURSE ${ROOT})
foreach(name ${NAMES})
  set(top ${ROOT}/${name})
  file(MAKE_DIRECTORY ${top}/outside ${top}/tree/sub ${top}/tree/ro-folder ${top}/locked)
  file(WRITE ${top}/outside/keep.txt "keep")
  file(WRITE ${top}/tree/sub/file.txt "file")
  file(WRITE ${top}/tree/ro-folder/file.txt "file")
  file(WRITE ${top}/locked/file.txt "file")
  file(CREATE_LINK ${top}/outside ${top}/tree/link SYMBOLIC)
  file(CHMOD ${top}/tree/ro-folder ${top}/locked PERMISSIONS OWNER_READ OWNER_EXECUTE)
endforeach()
