# The one release version (project(VERSION)) and the names that derive from
# it, for the plug-ins' resources, the packages and the macOS bundle.
set(CORVANE_VENDOR "Ostrel")
set(CORVANE_VENDOR_DOMAIN "ostrel.com")
# The day of this release, as CHANGELOG.md gives it, spelled as Debian's
# changelog wants it.
set(CORVANE_RELEASE_DATE_RFC2822 "Sat, 26 Dec 2026 00:00:00 +0000")
set(CORVANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/resources/release.h.in ${CORVANE_GENERATED_DIR}/corvane_release.h @ONLY)
