/*
 * Makes a node object from a script's path string, and gives the methods that take a node their
 * shared check of the first argument.
 */
#include "fileaccess/corvane_file_io.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_argument.h"
#include "nodes/node_object.h"

bool CorvaneFileIO::openNode(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  if (argCount == 0) {
    __exc(m_npp, "openNode: Expecting file path");
    return false;
  }
  if (!IsString(args[0])) {
    __exc(m_npp, "openNode: Argument must be string");
    return false;
  }
  const std::string path = StringValue(args[0]);
  // Only the empty string is refused here; a path where nothing exists still goes on to
  // CreateResult.
  if (path.empty()) {
    __exc(m_npp, "openNode: Path can not be empty string");
    return false;
  }
  return NodeObject::CreateResult(m_npp, path, "openNode: Can not create node object", result);
}

NPObject* CorvaneFileIO::m_getNodeobj(const NPVariant* args, uint32_t argCount,
                                      const char* operation) {
  return NodeArgument(m_npp, args, argCount, operation);
}
