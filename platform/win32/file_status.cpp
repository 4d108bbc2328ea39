#include "platform/file_status.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/path_style.h"
#include "platform/win32/file_information.h"
#include "platform/win32/system_error.h"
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

// FILETIME counts 100 ns steps from 1601; script's Date counts milliseconds
// from 1970.
std::int64_t MillisecondsSince1970(const FILETIME& time) {
  const std::int64_t steps =
      (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (steps - 116444736000000000LL) / 10000;
}
}  // namespace

ExistenceProbe ProbeExistence(const std::string& path) {
  if (!IsSystemPath(path)) return ExistenceProbe{false, std::nullopt};
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(SearchPattern(path).c_str(), &found);
  const std::error_code error = FailedCallError();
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

// Opened without access rights, so that a file another program holds
// exclusively still answers; the open follows links, as POSIX stat does.
Result<EntryFacts> ReadEntryFacts(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  const std::string opened = IsBareDriveDesignator(path, kWindowsPathStyle) ? path + "\\" : path;
  const HANDLE handle = CreateFileW(SystemPath(opened).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailedCallError();
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(handle);
  const std::error_code error = information ? std::error_code() : FailedCallError();
  CloseHandle(handle);
  if (!information) return error;
  const bool directory = (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::int64_t size = directory
                                ? 0
                                : (static_cast<std::int64_t>(information->nFileSizeHigh) << 32) |
                                      information->nFileSizeLow;
  return EntryFacts{size, MillisecondsSince1970(information->ftLastWriteTime)};
}
