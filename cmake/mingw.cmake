# Cross build for Windows with the mingw-w64 "-posix" compilers (GoogleTest
# needs std::thread; the product itself uses Win32 threads only).
#   -DCORVANE_MINGW_ARCH=i686 or x86_64 (the win32 and win64 presets set it)
set(CORVANE_MINGW_ARCH "" CACHE STRING "Windows target architecture: i686 or x86_64")
if(NOT CORVANE_MINGW_ARCH MATCHES "^(i686|x86_64)$")
  message(FATAL_ERROR "cmake/mingw.cmake: set CORVANE_MINGW_ARCH to i686 or x86_64")
endif()
# CMake reads this file again for each compiler check, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANE_MINGW_ARCH)

set(triplet ${CORVANE_MINGW_ARCH}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${CORVANE_MINGW_ARCH})
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
