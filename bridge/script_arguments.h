// How the bridge reads the script values it is given.
#pragma once

#include <cstdint>

#include "npapi/npapi.h"

// "void", "null", "bool", "int32", "double", "string", "object" or "unknown".
const char* TypeName(const NPVariant& value);

// Truncated toward zero through a 64-bit integer, of which the low 32 bits
// are the id; NaN and values beyond the 64-bit range give 0.
int32_t ClientIdFromDouble(double value);
