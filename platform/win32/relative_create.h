// Win32 names an entry by path only; the native layer below it also takes a
// directory handle and a name relative to it, which is what a walk that must
// not be led elsewhere needs. Used where the system's own calls allow it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/result.h"

// A new entry `name` in the directory open as `directory`, made by this call
// (never one that is there, nor through a reparse point), or the native
// layer's reason as the Win32 error it stands for. `directoryFile`: a
// directory, opened for listing; otherwise a file, opened for writing.
Result<HANDLE> CreateRelative(HANDLE directory, const std::string& name, bool directoryFile);
