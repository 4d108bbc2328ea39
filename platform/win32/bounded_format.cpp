/*
 * Formats at most size - 1 characters and leaves the buffer's last byte untouched.
 */
#include "platform/bounded_format.h"

#include <cstdio>

void FormatBounded(char* buffer, size_t size, const char* format, va_list args) {
  _vsnprintf(buffer, size - 1, format, args);
}
