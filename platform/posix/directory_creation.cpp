#include "platform/directory_creation.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_open.h"

bool MakeDirectory(const std::string& path, unsigned long* error) {
  if (!IsSystemPath(path)) {
    *error = EINVAL;
    return false;
  }
  if (mkdir(path.c_str(), 0777) == 0) return true;
  *error = static_cast<unsigned long>(errno);
  return false;
}
