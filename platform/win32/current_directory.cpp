#include "platform/current_directory.h"

#include <windows.h>

std::optional<std::string> CurrentDirectory() {
  char buffer[4096] = {};
  const DWORD size = sizeof buffer - 1;
  const DWORD length = GetCurrentDirectoryA(size, buffer);
  // A name that does not fit comes back as the size it would need.
  if (length == 0 || length >= size) return std::nullopt;
  return std::string(buffer, length);
}
