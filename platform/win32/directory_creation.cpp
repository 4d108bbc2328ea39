#include "platform/directory_creation.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/win32/wide.h"

bool MakeDirectory(const std::string& path, unsigned long* error) {
  if (!IsSystemPath(path)) {
    *error = ERROR_INVALID_NAME;
    return false;
  }
  if (CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr)) return true;
  *error = GetLastError();
  return false;
}
