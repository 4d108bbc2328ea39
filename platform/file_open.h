// Opening a file by its UTF-8 path with a C library mode ("rb", "wb", "ab").
#pragma once

#include <cstdio>
#include <string>

#include "platform/result.h"

// True when the bytes could name a file: the system takes paths as
// NUL-terminated strings, so a path holding a NUL would act on its prefix
// while script sees the whole path. Windows also refuses bytes that are not
// UTF-8: converted leniently, two different such names would become the same
// file; and a path whose last component is a reserved device name (con,
// aux.txt): it would reach the device, or, written long, a file that short
// paths cannot name.
bool IsSystemPath(const std::string& path);

// POSIX: fopen with the UTF-8 path; the error is errno. Windows: the
// wide-character open with path and mode converted from UTF-8, which lets
// other readers and writers share the file; the error is GetLastError() of the
// system's open that the C runtime makes. A path that IsSystemPath refuses is
// not handed to the system and fails as an invalid name (EINVAL,
// ERROR_INVALID_NAME). The caller closes the file with fclose.
Result<FILE*> OpenFile(const std::string& path, const char* mode);
