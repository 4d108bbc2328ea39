/*
 * Asks the system for the working directory; a path too long for the buffer fails with ERANGE.
 */
#include "platform/current_directory.h"

#include <unistd.h>

#include "platform/posix/system_error.h"

Result<std::string> CurrentDirectory() {
  char buffer[4096] = {};
  if (getcwd(buffer, sizeof buffer - 1) == nullptr) return FailedCallError();
  return std::string(buffer);
}
