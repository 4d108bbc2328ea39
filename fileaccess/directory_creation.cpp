#include "platform/directory_creation.h"

#include <string>

#include "fileaccess/corvane_file_io.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"

bool CorvaneFileIO::makeDirectory(const NPVariant* args, uint32_t argCount, NPVariant*) {
  NPObject* node = m_getNodeobj(args, argCount, "makeDirectory");
  if (node == nullptr) return false;
  return GuardedCall([&] {
    const std::string path = get_str_property(m_npp, node, "path");
    unsigned long error = 0;
    if (!MakeDirectory(path, &error)) {
      __exc(m_npp, "makeDirectory: Can not make directory %s, error: %lx", path.c_str(), error);
      return false;
    }
    return true;
  });
}
