# Warnings, sanitizers and the Windows runtime, for every target of the tree.

if(MSVC)
  message(FATAL_ERROR "The Windows builds use mingw-w64; see cmake/mingw.cmake")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wno-format-nonliteral)
if(CORVANE_WERROR)
  add_compile_options(-Werror)
endif()

if(CORVANE_MACOS_ENTRY)
  add_compile_definitions(CORVANE_MACOS_ENTRY=1)
endif()

if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=${CORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${CORVANE_SANITIZE})
endif()

# Coverage for libFuzzer in every library; only the fuzz targets link its main.
if(CORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(WIN32)
  # Wine has no MinGW runtime DLLs: without a static runtime a program exits
  # silently before main.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

# Only the entry points, marked in the framework, leave a plug-in library.
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
