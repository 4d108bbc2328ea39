// errno as the OS layer hands it back (see platform/result.h).
#pragma once

#include <cerrno>
#include <system_error>

inline std::error_code ErrorOf(int code) { return std::error_code(code, std::system_category()); }
// What the call that just failed left in errno.
inline std::error_code FailedCallError() { return ErrorOf(errno); }
