// The user's home directory as the environment names it, read afresh at
// every call.
#pragma once

#include <string>

// "" when the environment does not name one.
std::string HomeDirectory();
