/*
 * Makes one directory, its mode 0777 less the umask; an existing path or a missing parent fails.
 */
#include "platform/directory_creation.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_open.h"
#include "platform/posix/system_error.h"

std::error_code MakeDirectory(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  if (mkdir(path.c_str(), 0777) != 0) return FailedCallError();
  return {};
}
