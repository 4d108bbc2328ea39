/*
 * Creates the directory at a node's path and turns a failure into a script exception that carries
 * the system's error number.
 */
#include "platform/directory_creation.h"

#include <string>
#include <system_error>

#include "fileaccess/corvane_file_io.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"

bool CorvaneFileIO::makeDirectory(const NPVariant* args, uint32_t argCount, NPVariant*) {
  NPObject* node = m_getNodeobj(args, argCount, "makeDirectory");
  if (node == nullptr) return false;
  return GuardedCall([&] {
    const std::string path = get_str_property(m_npp, node, "path");
    if (const std::error_code error = MakeDirectory(path)) {
      // The number prints in hexadecimal, so 17 shows as 11; the cast matches %lx.
      __exc(m_npp, "makeDirectory: Can not make directory %s, error: %lx", path.c_str(),
            static_cast<unsigned long>(error.value()));
      return false;
    }
    return true;
  });
}
