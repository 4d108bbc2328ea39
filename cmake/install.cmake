# Where `cmake --install` (and so the packages) put a plug-in: where the
# browsers of each platform look for plug-ins, and nowhere else.
#   Linux  <prefix>/lib/mozilla/plugins/npostrel.so; the prefix is /usr by
#          default, since browsers search /usr/lib/mozilla/plugins but no
#          /usr/local folder.
#   macOS  <prefix>/Library/Internet Plug-Ins/npostrel.plugin; the prefix is
#          the user's home by default (~/Library/Internet Plug-Ins), or / for
#          every user. A Linux build with the macOS entry points lays out and
#          installs the same bundle from its library, so that the layout and
#          the rule are checked where no macOS toolchain exists.
#   Windows the per-user MSI packages (cmake/msi.cmake) place the DLLs.
set(CORVANE_LINUX_PLUGIN_DESTINATION lib/mozilla/plugins)
set(CORVANE_BUNDLE_DESTINATION "Library/Internet Plug-Ins")
set(corvane_macos_layout OFF)
if(APPLE OR CORVANE_MACOS_ENTRY)
  set(corvane_macos_layout ON)
endif()

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  if(corvane_macos_layout)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}" CACHE PATH "Install prefix" FORCE)
  elseif(NOT WIN32)
    set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
  endif()
endif()

# corvane_install_plugin(<target>)
function(corvane_install_plugin target)
  if(corvane_macos_layout)
    corvane_macos_bundle(${target})
  elseif(NOT WIN32)
    install(TARGETS ${target} LIBRARY DESTINATION ${CORVANE_LINUX_PLUGIN_DESTINATION} COMPONENT plugins)
  endif()
endfunction()

# corvane_macos_bundle(<target>): <target>.plugin with Contents/Info.plist
# (resources/Info.plist.in with the release version) and
# Contents/MacOS/<target>.
function(corvane_macos_bundle target)
  set(plist ${CORVANE_GENERATED_DIR}/${target}/Info.plist)
  set(CORVANE_BUNDLE_EXECUTABLE ${target})
  configure_file(${PROJECT_SOURCE_DIR}/resources/Info.plist.in ${plist} @ONLY)
  if(APPLE)
    # CMake makes a CFBundle only of a MODULE library (see corvane_plugin).
    set_target_properties(${target} PROPERTIES
      BUNDLE TRUE
      BUNDLE_EXTENSION plugin
      OUTPUT_NAME ${target}
      MACOSX_BUNDLE_INFO_PLIST ${plist})
    install(TARGETS ${target} LIBRARY DESTINATION ${CORVANE_BUNDLE_DESTINATION} COMPONENT plugins)
    return()
  endif()
  set(bundle ${PROJECT_BINARY_DIR}/${target}.plugin)
  add_custom_command(
    OUTPUT ${bundle}/Contents/Info.plist ${bundle}/Contents/MacOS/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/MacOS
    COMMAND ${CMAKE_COMMAND} -E copy ${plist} ${bundle}/Contents/Info.plist
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${bundle}/Contents/MacOS/${target}
    DEPENDS ${plist} ${target}
    VERBATIM)
  add_custom_target(${target}_bundle ALL
    DEPENDS ${bundle}/Contents/Info.plist ${bundle}/Contents/MacOS/${target})
  install(DIRECTORY ${bundle} DESTINATION ${CORVANE_BUNDLE_DESTINATION} COMPONENT plugins
          USE_SOURCE_PERMISSIONS)
endfunction()
