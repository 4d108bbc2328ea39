#include "platform/current_directory.h"

#include <windows.h>

#include "platform/win32/system_error.h"

Result<std::string> CurrentDirectory() {
  char buffer[4096] = {};
  const DWORD size = sizeof buffer - 1;
  const DWORD length = GetCurrentDirectoryA(size, buffer);
  if (length == 0) return FailedCallError();
  // A name that does not fit comes back as the size it would need.
  if (length >= size) return ErrorOf(ERROR_FILENAME_EXCED_RANGE);
  return std::string(buffer, length);
}
