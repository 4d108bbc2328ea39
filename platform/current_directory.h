// The process's working directory, which names a path given without any
// separator.
#pragma once

#include <optional>
#include <string>

// POSIX: getcwd, in UTF-8 as the system gives it. Windows: GetCurrentDirectoryA,
// in the system code page. None when the system cannot tell (the directory
// was removed, or its name does not fit the 4095 bytes allowed).
std::optional<std::string> CurrentDirectory();
