#include "platform/directory_creation.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/win32/system_path.h"

bool MakeDirectory(const std::string& path, unsigned long* error) {
  if (!IsSystemPath(path)) {
    *error = ERROR_INVALID_NAME;
    return false;
  }
  if (CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return true;
  *error = GetLastError();
  return false;
}
