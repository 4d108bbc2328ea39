/*
 * Answers by really opening the file, so mode "wb" would empty an existing one.
 */
#include <cstdio>

#include "platform/file_open.h"
#include "platform/file_status.h"

bool OpensWithMode(const std::string& path, const char* mode) {
  const Result<FILE*> file = OpenFile(path, mode);
  if (!file) return false;
  std::fclose(*file);
  return true;
}
