// Making one directory by its UTF-8 path; only the last component is made.
#pragma once

#include <string>

// POSIX: mkdir with mode 0777 (the process's mask applies); *error is errno.
// Windows: CreateDirectoryW without security attributes; *error is
// GetLastError(). A path that IsSystemPath refuses is not handed to the system
// and fails as an invalid name (EINVAL, ERROR_INVALID_NAME).
bool MakeDirectory(const std::string& path, unsigned long* error);
