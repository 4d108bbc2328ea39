// Settings that an installer leaves for every user of the machine.
#pragma once

#include <cstddef>
#include <string>

#include "platform/result.h"

// A text value under HKEY_LOCAL_MACHINE\<key>, opened with KEY_READ
// (RegOpenKeyExA) in the registry view of the running code's architecture
// (a 32-bit plug-in in a 64-bit system reads Wow6432Node) and read with
// RegQueryValueExW into 1024 UTF-16 units; a longer value is a failed read.
// The text ends at its first NUL and comes back in UTF-8. The error is the
// registry's own answer to whichever of the two calls failed.
// POSIX systems keep no registry: every value is missing (ENOENT).
Result<std::string> ReadMachineText(const char* key, const char* value);

// A read of the current user's settings, where a missing key (nothing of the
// kind was ever set up) is told from a value that the key holds but that
// cannot be read.
struct UserTextRead {
  // The text, or the registry's own answer to the call that failed.
  Result<std::string> text;
  // Whether the key opened; when it did not, the error is RegOpenKeyExA's.
  bool keyOpened;
};

// A text value under HKEY_CURRENT_USER\<key>, opened with KEY_READ
// (RegOpenKeyExA) and read with RegQueryValueExW into a zero-filled buffer of
// `bytes` bytes. A value that does not fit is unread, never cut. The text ends
// at its first NUL or at the buffer's end and comes back in UTF-8.
// POSIX systems keep no registry: the key never opens (ENOENT).
[[nodiscard]] UserTextRead ReadUserText(const char* key, const char* value, size_t bytes);
