#include "platform/file_open.h"

#include <cerrno>

#include "platform/win32/wide.h"

FILE* OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(Utf8ToWide(path).c_str(), Utf8ToWide(mode).c_str());
}
