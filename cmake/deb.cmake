# The Debian package of the Linux plug-in (cpack -G DEB in a linux build):
# npostrel.so in /usr/lib/mozilla/plugins, where Gecko-family browsers and
# QtWebKit look for system-wide plug-ins, and the script reference in
# /usr/share/doc.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME browser-plugin-corvane)
set(CPACK_PACKAGE_VENDOR ${CORVANE_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvane file-access plug-in for NPAPI browsers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvane maintainers <corvane@${CORVANE_VENDOR_DOMAIN}>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ runtimes that the library links, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The summary above is the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"The plug-in (npostrel.so, MIME type application/x-corvane-plugin) gives the
browser-side script of the Corvane web-automation product the local file
system: node objects for paths, their tests and parents, directory listings
with a file-name pattern, copying, moving and removing files and folders,
reading and writing UTF-8 text, appending Base64-decoded data, making folders
and finding the product's default folders. It has no user interface.")
# Debian's policy asks every package for its copyright (the licence in full)
# and its changelog, compressed to the utmost and without a time stamp.
set(corvane_deb_docs ${CORVANE_GENERATED_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE corvane_license)
file(WRITE ${corvane_deb_docs}/copyright
"Corvane plug-ins ${PROJECT_VERSION}, packaged as ${CPACK_PACKAGE_NAME}.

${corvane_license}")
configure_file(${PROJECT_SOURCE_DIR}/resources/debian-changelog.in ${corvane_deb_docs}/changelog @ONLY)
find_program(CORVANE_GZIP gzip REQUIRED)
execute_process(COMMAND ${CORVANE_GZIP} -9nc ${corvane_deb_docs}/changelog
                OUTPUT_FILE ${corvane_deb_docs}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/docs/script-api.md ${PROJECT_SOURCE_DIR}/docs/corvane.d.ts
              ${PROJECT_SOURCE_DIR}/docs/install.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${corvane_deb_docs}/copyright ${corvane_deb_docs}/changelog.gz
        DESTINATION share/doc/${CPACK_PACKAGE_NAME} COMPONENT docs)
include(CPack)
