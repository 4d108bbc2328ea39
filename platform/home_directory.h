// The user's home directory as the environment names it, read afresh at
// every call.
#pragma once

#include <string>

// "" when the environment does not name one. The bytes are the environment's
// own: on Windows the system code page, in which the log file is opened.
std::string HomeDirectory();

// The same folder in UTF-8, as a node's path holds it: on Windows a name
// outside ASCII in the system code page would name no file.
std::string HomeDirectoryInUtf8();
