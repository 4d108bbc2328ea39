// Win32 names an entry by path only; the native layer below it also takes a
// directory handle and a name relative to it, which is what a walk that must
// not be led elsewhere needs. Used where the system's own calls allow it.
#pragma once

#include <windows.h>

#include <string>

// A new entry `name` in the directory open as `directory`, made by this call
// (never one that is there, nor through a reparse point), or
// INVALID_HANDLE_VALUE with the reason as the last error. `directoryFile`:
// a directory, opened for listing; otherwise a file, opened for writing.
HANDLE CreateRelative(HANDLE directory, const std::string& name, bool directoryFile);
