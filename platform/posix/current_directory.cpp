#include "platform/current_directory.h"

#include <unistd.h>

std::optional<std::string> CurrentDirectory() {
  char buffer[4096] = {};
  if (getcwd(buffer, sizeof buffer - 1) == nullptr) return std::nullopt;
  return std::string(buffer);
}
