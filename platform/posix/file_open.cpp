#include "platform/file_open.h"

#include <cerrno>

FILE* OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}
