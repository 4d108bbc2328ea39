/*
 * Makes a single directory by path; a refused name never reaches the system, and an existing
 * directory counts as a failure.
 */
#include "platform/directory_creation.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"

std::error_code MakeDirectory(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  if (!CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return FailedCallError();
  return {};
}
