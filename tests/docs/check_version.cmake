# cmake -DVERSION=<x.y.z> -DFILES=<file;...> -P check_version.cmake
# Each document names the release it describes; a new project version must
# reach them too.
foreach(file IN LISTS FILES)
  file(READ ${file} text)
  string(FIND "${text}" "${VERSION}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${file} does not name release ${VERSION}")
  endif()
endforeach()
