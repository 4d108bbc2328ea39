// GetLastError's codes as the OS layer hands them back (see platform/result.h).
#pragma once

#include <windows.h>

#include <system_error>

inline std::error_code ErrorOf(DWORD code) {
  return std::error_code(static_cast<int>(code), std::system_category());
}
// What the call that just failed left as the thread's last error.
inline std::error_code FailedCallError() { return ErrorOf(GetLastError()); }
