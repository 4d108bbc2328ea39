# The per-user MSI of a Windows build (target msi, part of every Windows
# build): both DLLs of the build's architecture, registered for
# Gecko-family browsers. Built with wixl (msitools) from
# resources/corvane.wxs.in:
#   corvane-plugins-<version>-x86.msi / -x64.msi
find_program(CORVANE_WIXL wixl REQUIRED)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CORVANE_MSI_ARCH x64)
  set(CORVANE_MSI_BITS 64-bit)
else()
  set(CORVANE_MSI_ARCH x86)
  set(CORVANE_MSI_BITS 32-bit)
endif()
set(CORVANE_MSI_FILE ${PROJECT_BINARY_DIR}/corvane-plugins-${PROJECT_VERSION}-${CORVANE_MSI_ARCH}.msi)
# The browsers of both architectures read the one HKCU\Software\MozillaPlugins
# (the per-user software key has no 32-bit view), so the architecture is part
# of each key's name; otherwise installing one package would take the other's
# registration.
set(CORVANE_MSI_PLUGIN_KEY_SUFFIX " ${CORVANE_MSI_ARCH}")
set(CORVANE_MSI_OWN_KEY "Software\\${CORVANE_VENDOR}\\Corvane Plugins\\${CORVANE_MSI_ARCH}")

# Stable GUIDs, different for each architecture, so that an upgrade finds
# its predecessor and the two packages never share a component.
set(corvane_msi_namespace 6f1d2a8e-3c47-4b5e-9a10-7d2e8c4b9f31)
function(corvane_msi_guid var name)
  string(UUID guid NAMESPACE ${corvane_msi_namespace} NAME "${CORVANE_MSI_ARCH}/${name}" TYPE SHA1 UPPER)
  set(${var} ${guid} PARENT_SCOPE)
endfunction()
corvane_msi_guid(CORVANE_MSI_UPGRADE_CODE UpgradeCode)
foreach(folder VendorFolder ProductFolder InstallFolder)
  corvane_msi_guid(CORVANE_MSI_GUID_${folder} ${folder})
endforeach()

# corvane_msi_plugin(<target> <plug-in name> <description> <MIME type>): one
# DLL and its registration, with the texts that the plug-in itself declares.
set(CORVANE_MSI_PLUGIN_COMPONENTS "")
set(CORVANE_MSI_PLUGIN_REFS "")
set(corvane_msi_dlls "")
macro(corvane_msi_plugin target name description mime)
  corvane_msi_guid(guid ${target})
  set(key "Software\\MozillaPlugins\\@${CORVANE_VENDOR_DOMAIN}/${name}${CORVANE_MSI_PLUGIN_KEY_SUFFIX},version=${PROJECT_VERSION}")
  string(APPEND CORVANE_MSI_PLUGIN_COMPONENTS
"              <Component Id=\"${target}\" Guid=\"${guid}\">
                <File Id=\"${target}\" Name=\"${target}.dll\" Source=\"msi/${target}.dll\"/>
                <RegistryKey Root=\"HKCU\" Key=\"${key}\">
                  <RegistryValue Name=\"Path\" Type=\"string\" Value=\"[#${target}]\" KeyPath=\"yes\"/>
                  <RegistryValue Name=\"Description\" Type=\"string\" Value=\"${description}\"/>
                  <RegistryValue Name=\"ProductName\" Type=\"string\" Value=\"${name}\"/>
                  <RegistryValue Name=\"Vendor\" Type=\"string\" Value=\"${CORVANE_VENDOR}\"/>
                  <RegistryValue Name=\"Version\" Type=\"string\" Value=\"${PROJECT_VERSION}\"/>
                </RegistryKey>
                <RegistryKey Root=\"HKCU\" Key=\"${key}\\MimeTypes\\${mime}\">
                  <RegistryValue Name=\"Description\" Type=\"string\" Value=\"${description}\"/>
                </RegistryKey>
              </Component>
")
  string(APPEND CORVANE_MSI_PLUGIN_REFS "      <ComponentRef Id=\"${target}\"/>\n")
  # The package carries the DLL without its debugging sections.
  list(APPEND corvane_msi_dlls ${CORVANE_GENERATED_DIR}/msi/${target}.dll)
  add_custom_command(
    OUTPUT ${CORVANE_GENERATED_DIR}/msi/${target}.dll
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVANE_GENERATED_DIR}/msi
    COMMAND ${CMAKE_STRIP} --strip-debug -o ${CORVANE_GENERATED_DIR}/msi/${target}.dll $<TARGET_FILE:${target}>
    DEPENDS ${target}
    VERBATIM)
endmacro()
corvane_msi_plugin(npostrel "Corvane" "Corvane Plugin" "application/x-corvane-plugin")
corvane_msi_plugin(npwendel "Corvane SI" "Corvane Scripting Interface Plugin" "application/x-corvane-si-plugin")

# wixl takes the files relative to the .wxs file.
configure_file(${PROJECT_SOURCE_DIR}/resources/corvane.wxs.in ${CORVANE_GENERATED_DIR}/corvane.wxs @ONLY)
add_custom_command(
  OUTPUT ${CORVANE_MSI_FILE}
  COMMAND ${CORVANE_WIXL} --arch ${CORVANE_MSI_ARCH} --output ${CORVANE_MSI_FILE} ${CORVANE_GENERATED_DIR}/corvane.wxs
  DEPENDS ${CORVANE_GENERATED_DIR}/corvane.wxs ${corvane_msi_dlls}
  COMMENT "Building the per-user MSI ${CORVANE_MSI_FILE}"
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${CORVANE_MSI_FILE})
