// Libraries loaded at run time and looked up by symbol name.
#pragma once

#include <string>

// Windows: LoadLibraryA (the path in the system code page). POSIX: dlopen.
// Null when the library cannot be loaded. Libraries are never unloaded.
void* LoadLibraryAt(const std::string& path);

// Windows: GetProcAddress. POSIX: dlsym. Null when the library lacks it.
void* LibrarySymbol(void* library, const char* name);
