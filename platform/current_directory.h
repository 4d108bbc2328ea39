// The process's working directory, which names a path given without any
// separator.
#pragma once

#include <string>

#include "platform/result.h"

// POSIX: getcwd, in UTF-8 as the system gives it. Windows: GetCurrentDirectoryA,
// in the system code page. The system's error when it cannot tell (the
// directory was removed), and ERANGE or ERROR_FILENAME_EXCED_RANGE when its
// name does not fit the 4095 bytes allowed.
Result<std::string> CurrentDirectory();
