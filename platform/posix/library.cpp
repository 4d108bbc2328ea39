/*
 * Wraps dlopen and dlsym; RTLD_NOW makes an unresolved function fail the load, not a later call.
 */
#include "platform/library.h"

#include <dlfcn.h>

void* LoadLibraryAt(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }
