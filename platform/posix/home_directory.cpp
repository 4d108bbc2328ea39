#include "platform/home_directory.h"

#include "platform/environment.h"

std::string HomeDirectory() {
  std::string home;
  GetEnv("HOME", &home);
  return home;
}

// The environment's bytes are taken for UTF-8, as every path is.
std::string HomeDirectoryInUtf8() { return HomeDirectory(); }
