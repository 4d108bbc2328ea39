// Settings that an installer leaves for every user of the machine.
#pragma once

#include <cstddef>
#include <string>

// A text value under HKEY_LOCAL_MACHINE\<key>, opened with KEY_READ
// (RegOpenKeyExA) in the registry view of the running code's architecture
// (a 32-bit plug-in in a 64-bit system reads Wow6432Node) and read with
// RegQueryValueExW into 1024 UTF-16 units; a longer value is a failed read.
// The text ends at its first NUL and comes back in UTF-8.
// On failure, *error is the thread's last system error code, which is set to
// the registry's own answer first, so that the code says why the read failed.
// POSIX systems keep no registry: every value is missing.
bool ReadMachineText(const char* key, const char* value, std::string* text, unsigned long* error);

enum class UserTextRead { keyUnopened, valueUnread, read };

// A text value under HKEY_CURRENT_USER\<key>, opened with KEY_READ
// (RegOpenKeyExA) and read with RegQueryValueExW into a zero-filled buffer of
// `bytes` bytes. A value that does not fit is unread, never cut. The text ends
// at its first NUL or at the buffer's end and comes back in UTF-8.
// POSIX systems keep no registry: the key never opens.
UserTextRead ReadUserText(const char* key, const char* value, size_t bytes, std::string* text);
