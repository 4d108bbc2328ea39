#include "platform/home_directory.h"

#include "platform/environment.h"

// The drive defaults to c: when only the path is set; without the path there
// is no home, whatever the drive says.
std::string HomeDirectory() {
  std::string path;
  if (!GetEnv("HOMEPATH", &path)) return std::string();
  std::string home;
  if (!GetEnv("HOMEDRIVE", &home)) home = "c:";
  return home + path;
}
