/*
 * Finds the machine's origin list under /etc and the user's under the XDG configuration directory.
 */
#include "platform/environment.h"
#include "platform/origin_lists.h"
#include "platform/posix/origin_list_file.h"

namespace {

// The XDG base directories: a relative XDG_CONFIG_HOME is to be ignored.
std::string UserConfigHome() {
  std::string config;
  // An empty or relative value falls through to .config under HOME.
  if (GetEnv("XDG_CONFIG_HOME", &config) && !config.empty() && config[0] == '/') return config;
  std::string home;
  if (!GetEnv("HOME", &home) || home.empty()) return std::string();
  return home + "/.config";
}

}  // namespace

OriginListRead ReadMachineOriginList() {
  return ReadOriginListFile("/etc/corvane/allowed-origins");
}

OriginListRead ReadUserOriginList() {
  const std::string config = UserConfigHome();
  // Without this check the path would start at the root, as /corvane/allowed-origins.
  if (config.empty()) return OriginListRead();
  return ReadOriginListFile(config + "/corvane/allowed-origins");
}
