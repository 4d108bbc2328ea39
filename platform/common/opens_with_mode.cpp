#include <cstdio>

#include "platform/file_open.h"
#include "platform/file_status.h"

bool OpensWithMode(const std::string& path, const char* mode) {
  FILE* file = OpenFile(path, mode);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}
