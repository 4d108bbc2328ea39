// Environment variables, read afresh at every call.
#pragma once

#include <string>

// False when the variable is not set (an empty value is set).
bool GetEnv(const char* name, std::string* value);
