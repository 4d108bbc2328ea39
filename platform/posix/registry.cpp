#include "platform/registry.h"

#include <cerrno>

bool ReadMachineText(const char*, const char*, std::string*, unsigned long* error) {
  *error = ENOENT;
  return false;
}
