// An allowed-origins list kept as a text file.
#pragma once

#include <string>

#include "platform/origin_lists.h"

// A file that does not exist (or whose folder does not) is no list; any other
// failure, and a file too large for a list, is an unreadable one.
OriginListRead ReadOriginListFile(const std::string& path);
