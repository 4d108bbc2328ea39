/*
 * Finds the first NUL with memchr, or gives null without one.
 */
#include "platform/nul_search.h"

#include <cstring>

const char* FindNul(const char* bytes, size_t count) {
  return static_cast<const char*>(std::memchr(bytes, '\0', count));
}
