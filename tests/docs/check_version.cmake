# cmake -DVERSION=<x.y.z> -DFILES=<file;...> [-DCHANGELOG=<file>] -P check_version.cmake
# Each document names the release it describes; a new project version must
# reach them too.
foreach(file IN LISTS FILES)
  file(READ ${file} text)
  string(FIND "${text}" "${VERSION}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${file} does not name release ${VERSION}")
  endif()
endforeach()
# The changelog's newest entry is this release's.
if(DEFINED CHANGELOG)
  file(STRINGS ${CHANGELOG} headings REGEX "^## ")
  list(GET headings 0 newest)
  if(NOT newest MATCHES "^## ${VERSION} ")
    message(SEND_ERROR "${CHANGELOG}: the newest entry is \"${newest}\", not release ${VERSION}")
  endif()
endif()
