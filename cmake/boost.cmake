# Boost's header-only string algorithms (libboost-dev; on a Mac, Homebrew's
# boost). The native builds find them where the system compiler looks anyway;
# the mingw builds take the same headers through a folder that holds nothing
# but a link to the boost tree, so no other header of the build machine
# reaches a Windows compile.
find_path(CORVANE_BOOST_INCLUDE boost/algorithm/string/predicate.hpp
  PATHS /usr/include /opt/homebrew/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(boost_headers INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(boost_only ${CMAKE_BINARY_DIR}/boost-include)
  file(MAKE_DIRECTORY ${boost_only})
  file(CREATE_LINK ${CORVANE_BOOST_INCLUDE}/boost ${boost_only}/boost SYMBOLIC)
  target_include_directories(boost_headers SYSTEM INTERFACE ${boost_only})
endif()
