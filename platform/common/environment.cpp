/*
 * Copies the variable's text into the caller's string, which stays untouched when unset.
 */
#include "platform/environment.h"

#include <cstdlib>

bool GetEnv(const char* name, std::string* value) {
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  *value = v;
  return true;
}
