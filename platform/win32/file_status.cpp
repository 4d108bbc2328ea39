#include "platform/file_status.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/path_style.h"
#include "platform/win32/system_path.h"

namespace {
// A bare designator names the drive, and a lone separator the root of the
// working directory's drive: a search finds either only through the entries
// of the root.
std::wstring SearchPattern(const std::string& path) {
  if (IsBareDriveDesignator(path, kWindowsPathStyle)) return SystemPath(path + "\\*");
  if (path == "\\") return SystemPath(path + "*");
  return SystemPath(path);
}
}  // namespace

ExistenceProbe ProbeExistence(const std::string& path) {
  if (!IsSystemPath(path)) return ExistenceProbe{false, std::nullopt};
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(SearchPattern(path).c_str(), &found);
  const unsigned long error = GetLastError();
  if (search == INVALID_HANDLE_VALUE) return ExistenceProbe{false, error};
  FindClose(search);
  return ExistenceProbe{true, error};
}

bool ExistenceProbesReportErrors() { return true; }

bool IsDirectoryPath(const std::string& path) {
  if (!IsSystemPath(path)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows keeps no owner bits a node could read: only an open can tell.
std::optional<bool> OwnerMayRead(const std::string&) { return std::nullopt; }
std::optional<bool> OwnerMayWrite(const std::string&) { return std::nullopt; }

bool DirectoryMayBeRemoved(const std::string& path) {
  if (!IsSystemPath(path)) return false;
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}
