// The test connector's wire format: each message is its byte count (four
// bytes, little-endian) followed by its bytes. Works on overlapped and
// ordinary pipe handles alike; `stop` (may be null) ends a wait early. A frame
// of more than 64 MiB is neither written nor read.
#pragma once

#include <windows.h>

#include <string>

bool WriteFrame(HANDLE pipe, const std::string& message);
bool ReadFrame(HANDLE pipe, std::string* message, HANDLE stop);

// "\\.\pipe\" followed by the name script gave.
std::string PipePath(const std::string& name);
