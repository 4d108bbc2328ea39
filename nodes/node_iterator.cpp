#include "nodes/node_iterator.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"

NPClass sNodeIterator_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateNodeIterator);

NPObject* AllocateNodeIterator(NPP npp, NPClass*) {
  return AllocateScriptObject<NodeIterator>(npp);
}

NodeIterator::NodeIterator(NPP npp)
    : ScriptablePluginObjectBase(npp), m_nextId(NPN_GetStringIdentifier("next")) {}

void NodeIterator::init(const std::vector<std::string>& paths) {
  m_paths = paths;
  m_position = 0;
}

bool NodeIterator::HasMethod(NPIdentifier name) { return name == m_nextId; }

bool NodeIterator::Invoke(NPIdentifier name, const NPVariant*, uint32_t, NPVariant* result) {
  return name == m_nextId && next(result);
}

bool NodeIterator::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool NodeIterator::HasProperty(NPIdentifier) { return false; }

bool NodeIterator::GetProperty(NPIdentifier, NPVariant* result) {
  SetVoidResult(result);
  return true;
}

bool NodeIterator::next(NPVariant* result) {
  if (m_position >= m_paths.size()) {
    SetVoidResult(result);
    return true;
  }
  // The position moves first: a path whose node cannot be made is skipped
  // rather than failing every later call.
  const std::string path = m_paths[m_position++];
  NodeObject* node = NodeObject::Create(m_npp, path);
  if (node == nullptr) {
    __exc(m_npp, "NodeIterator::clone: Can not create node object");
    return false;
  }
  SetObjectResult(result, node);
  return true;
}
