#include "nodes/node_iterator.h"

#include <utility>

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"

NPClass sNodeIterator_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateNodeIterator);

NPObject* AllocateNodeIterator(NPP npp, NPClass*) {
  return AllocateScriptObject<NodeIterator>(npp);
}

NodeIterator::NodeIterator(NPP npp) : ScriptablePluginObjectBase(npp) {}

bool NodeIterator::CreateResult(NPP npp, std::vector<std::string> paths,
                                const char* noObjectMessage, NPVariant* result) {
  NPObject* object = NPN_CreateObject(npp, &sNodeIterator_NPClass);
  if (object == nullptr) {
    __exc(npp, "%s", noObjectMessage);
    return false;
  }
  static_cast<NodeIterator*>(object)->init(std::move(paths));
  SetObjectResult(result, object);
  return true;
}

void NodeIterator::init(std::vector<std::string> paths) {
  m_paths = std::move(paths);
  m_position = 0;
}

bool NodeIterator::HasMethod(NPIdentifier name) { return m_methods.offers(name); }

bool NodeIterator::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                          NPVariant* result) {
  return m_methods.invoke(*this, name, args, argCount, result);
}

bool NodeIterator::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool NodeIterator::HasProperty(NPIdentifier) { return false; }

bool NodeIterator::GetProperty(NPIdentifier, NPVariant* result) {
  SetVoidResult(result);
  return true;
}

bool NodeIterator::next(const NPVariant*, uint32_t, NPVariant* result) {
  if (m_position >= m_paths.size()) {
    SetVoidResult(result);
    return true;
  }
  // The position moves first: a path whose node cannot be made is skipped
  // rather than failing every later call.
  const std::string path = m_paths[m_position++];
  return NodeObject::CreateKnownResult(m_npp, path,
                                       "NodeIterator::clone: Can not create node object", result);
}
