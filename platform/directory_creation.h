// Making one directory by its UTF-8 path; only the last component is made.
#pragma once

#include <string>
#include <system_error>

// POSIX: mkdir with mode 0777 (the process's mask applies); the error is
// errno. Windows: CreateDirectoryW without security attributes; the error is
// GetLastError(). A name that is taken already fails (EEXIST,
// ERROR_ALREADY_EXISTS), whatever holds it. A path that IsSystemPath refuses
// is not handed to the system and fails as an invalid name (EINVAL,
// ERROR_INVALID_NAME).
[[nodiscard]] std::error_code MakeDirectory(const std::string& path);
