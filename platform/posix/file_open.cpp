#include "platform/file_open.h"

#include <cerrno>

bool IsSystemPath(const std::string& path) { return path.find('\0') == std::string::npos; }

FILE* OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}
