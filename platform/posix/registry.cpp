#include "platform/registry.h"

#include <cerrno>

bool ReadMachineText(const char*, const char*, std::string*, unsigned long* error) {
  *error = ENOENT;
  return false;
}

UserTextRead ReadUserText(const char*, const char*, size_t, std::string*) {
  return UserTextRead::keyUnopened;
}
