// Opening a file by its UTF-8 path with a C library mode ("rb", "wb", "ab").
#pragma once

#include <cstdio>
#include <string>

// True when the bytes could name a file: the system takes paths as
// NUL-terminated strings, so a path holding a NUL would act on its prefix
// while script sees the whole path. Windows also refuses bytes that are not
// UTF-8: converted leniently, two different such names would become the same
// file; and a path whose last component is a reserved device name (con,
// aux.txt): it would reach the device, or, written long, a file that short
// paths cannot name.
bool IsSystemPath(const std::string& path);

// POSIX: fopen with the UTF-8 path. Windows: the wide-character open with path
// and mode converted from UTF-8, which lets other readers and writers share the
// file. Null when it cannot be opened, also for a path that IsSystemPath refuses.
FILE* OpenFile(const std::string& path, const char* mode);
