/*
 * Loads a library and finds its symbols, with the module handle carried as void*.
 */
#include "platform/library.h"

#include <windows.h>

void* LoadLibraryAt(const std::string& path) {
  return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
}

void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
