#include "platform/home_directory.h"

#include "platform/environment.h"

std::string HomeDirectory() {
  std::string home;
  GetEnv("HOME", &home);
  return home;
}
