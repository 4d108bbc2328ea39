// The form in which a node's UTF-8 path reaches the wide system calls.
// Without the \\?\ prefix Windows refuses paths of MAX_PATH characters and
// more (CreateDirectoryW from 248 on); with it, the system takes the text as
// it stands and skips the clean-up it gives every other path. So the clean-up
// is done here first, by the system's own full-path call, and a long path
// names what the same text would name if it were short.
#pragma once

#include <string>

// The path in UTF-16, as it is while the system takes it without the prefix.
// Once too long for that, it is made absolute against the working directory
// (a drive's own one for "C:name"), its slashes made backslashes, "." and
// ".." and doubled separators resolved and the last component's trailing
// dots and spaces dropped, all by the system's own rules, and prefixed:
// \\?\C:\... or \\?\UNC\server\share\... A path already in the system's own
// namespaces (\\?\, \\.\) gets no prefix. Bytes that are not UTF-8 give the
// empty text, which names no file.
std::wstring SystemPath(const std::string& utf8);

// Whether the path's last component is a reserved device name (con, aux.txt,
// "nul ", com1:): without the prefix the system opens the device whatever
// folder the name stands in, with it the name is an ordinary file's. A node
// reaches neither: its path names no file, as the shell refuses such names.
bool NamesReservedDevice(const std::string& utf8);
