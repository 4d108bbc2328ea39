/*
 * Finds the machine's and the user's origin lists under Library; without a HOME no user file is
 * looked for.
 */
#include "platform/environment.h"
#include "platform/origin_lists.h"
#include "platform/posix/origin_list_file.h"

OriginListRead ReadMachineOriginList() {
  return ReadOriginListFile("/Library/Application Support/Corvane/allowed-origins");
}

OriginListRead ReadUserOriginList() {
  std::string home;
  if (!GetEnv("HOME", &home) || home.empty()) return OriginListRead();
  return ReadOriginListFile(home + "/Library/Application Support/Corvane/allowed-origins");
}
