#include "platform/file_open.h"

#include <cerrno>

#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

bool IsSystemPath(const std::string& path) {
  return path.find('\0') == std::string::npos && IsUtf8(path) && !NamesReservedDevice(path);
}

FILE* OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(SystemPath(path).c_str(), Utf8ToWide(mode).c_str());
}
