/*
 * Reads what the system keeps about an open handle and derives an identity from the volume's
 * serial number and the file's index there.
 */
#include "platform/win32/file_information.h"

#include <cstdint>

std::optional<BY_HANDLE_FILE_INFORMATION> Information(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information = {};
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return information;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  // The index arrives in halves: high 1 and low 2 give 0x100000002.
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}
