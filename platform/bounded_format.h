// printf into a fixed buffer, cut to fit: the formatting of script exceptions
// and debugger records.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into `buffer`, which the caller zero-filled, with a limit of one
// byte less than `size`. Windows' C runtime fills the whole limit without a
// terminator, the C library keeps the last byte of the limit for one: the
// zero-filled last byte ends the text either way, so a long text keeps
// size - 1 bytes on Windows and size - 2 elsewhere.
void FormatBounded(char* buffer, size_t size, const char* format, va_list args);
