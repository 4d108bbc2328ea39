/*
 * Recognises a node argument by its properties rather than its class; only the shortcut for
 * callers that open the path compares class records.
 */
#include "nodes/node_argument.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "platform/file_status.h"

namespace {
// Asked in this order, stopping at the first property the object lacks.
bool HasNodeProperties(NPP npp, NPObject* object) {
  for (const char* name : {"exists", "path", "isDir"}) {
    if (!NPN_HasProperty(npp, object, NPN_GetStringIdentifier(name))) return false;
  }
  return true;
}
}  // namespace

NPObject* NodeArgument(NPP npp, const NPVariant* args, uint32_t argCount, const char* operation) {
  // The order matters: args[0] is read only when argCount covers it, and objectValue only when the
  // type says object.
  if (argCount > 0 && IsObject(args[0]) && HasNodeProperties(npp, args[0].value.objectValue)) {
    return args[0].value.objectValue;
  }
  __exc(npp, "%s: Expecting node object as argument", operation);
  return nullptr;
}

bool TestsOnlyItsPath(const NPObject* object) {
  return object->_class == &sNodeObject_NPClass && !ExistenceProbesReportErrors();
}
