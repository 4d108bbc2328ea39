/*
 * Opens C streams by UTF-8 path, refusing unusable paths before the system sees them.
 */
#include "platform/file_open.h"

#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

bool IsSystemPath(const std::string& path) {
  // c_str() would end at an embedded NUL and so name a different file.
  return path.find('\0') == std::string::npos && IsUtf8(path) && !NamesReservedDevice(path);
}

Result<FILE*> OpenFile(const std::string& path, const char* mode) {
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  FILE* file = _wfopen(SystemPath(path).c_str(), Utf8ToWide(mode).c_str());
  if (file == nullptr) return FailedCallError();
  return file;
}
