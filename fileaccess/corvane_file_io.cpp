#include "fileaccess/corvane_file_io.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"

namespace {

// Asked in this order, stopping at the first property the object lacks.
bool HasNodeProperties(NPP npp, NPObject* object) {
  for (const char* name : {"exists", "path", "isDir"}) {
    if (!NPN_HasProperty(npp, object, NPN_GetStringIdentifier(name))) return false;
  }
  return true;
}

}  // namespace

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
  if (path.empty()) {
    __exc(m_npp, "openNode: Path can not be empty string");
    return false;
  }
  return NodeObject::CreateResult(m_npp, path, "openNode: Can not create node object", result);
}

NPObject* CorvaneFileIO::m_getNodeobj(const NPVariant* args, uint32_t argCount,
                                      const char* operation) {
  if (argCount > 0 && IsObject(args[0]) && HasNodeProperties(m_npp, args[0].value.objectValue)) {
    return args[0].value.objectValue;
  }
  __exc(m_npp, "%s: Expecting node object as argument", operation);
  return nullptr;
}
