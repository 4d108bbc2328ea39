/*
 * Opens C streams by path, first refusing a path with a NUL, since c_str() would have the system
 * act on its prefix.
 */
#include "platform/file_open.h"

#include <cerrno>

#include "platform/posix/system_error.h"

bool IsSystemPath(const std::string& path) { return path.find('\0') == std::string::npos; }

Result<FILE*> OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return FailedCallError();
  return file;
}
