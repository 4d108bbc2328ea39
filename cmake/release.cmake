# The one release version (project(VERSION)) and the names that derive from
# it, for the plug-ins' resources, the packages and the macOS bundle.
set(CORVANE_VENDOR "Ostrel")
set(CORVANE_VENDOR_DOMAIN "ostrel.com")
set(CORVANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/resources/release.h.in ${CORVANE_GENERATED_DIR}/corvane_release.h @ONLY)
