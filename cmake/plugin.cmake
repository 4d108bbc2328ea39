# corvane_plugin(<target> SOURCES <files...> LIBS <targets...> RESOURCE <file.rc> [TEST_ONLY])
# One browser plug-in. The file is named exactly <target> (browsers pick up
# np*.dll on Windows), and only the browser entry points are exported. A
# TEST_ONLY plug-in stays out of the packages.
function(corvane_plugin target)
  cmake_parse_arguments(ARG "TEST_ONLY" "RESOURCE" "SOURCES;LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "corvane_plugin(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()

  # CMake makes a CFBundle only of a MODULE library; macOS browsers load
  # plug-ins as bundles anyway.
  if(APPLE)
    add_library(${target} MODULE ${ARG_SOURCES})
  else()
    add_library(${target} SHARED ${ARG_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "")

  if(WIN32)
    if(NOT ARG_RESOURCE)
      message(FATAL_ERROR "corvane_plugin(${target}): a Windows plug-in needs RESOURCE <file.rc>; "
                          "browsers read its MIME type from the version resource")
    endif()
    # The .def file exports the __stdcall entry points under their plain
    # names; the fixup lets the linker match them to the decorated i686
    # symbols (a no-op on x86_64).
    target_sources(${target} PRIVATE ${ARG_RESOURCE} ${PROJECT_SOURCE_DIR}/resources/plugin.def)
    target_include_directories(${target} PRIVATE ${CORVANE_GENERATED_DIR})
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  elseif(APPLE)
    target_link_options(${target} PRIVATE "LINKER:-exported_symbol,_NP_*")
  else()
    target_link_options(${target} PRIVATE
      "LINKER:--version-script=${PROJECT_SOURCE_DIR}/resources/plugin.map")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/resources/plugin.map)
  endif()

  if(NOT ARG_TEST_ONLY)
    corvane_install_plugin(${target})
  endif()
endfunction()
