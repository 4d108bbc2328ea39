/*
 * Walks a list of paths by position, making a node only when next() asks for one. CreateResult
 * hands the list to init, which sets the position that next() advances.
 */
#include "nodes/node_iterator.h"

#include <utility>

#include "framework/script_values.h"
#include "nodes/node_object.h"

NPClass sNodeIterator_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateNodeIterator);

NPObject* AllocateNodeIterator(NPP npp, NPClass* c) { return NodeIterator::Allocate(npp, c); }

NodeIterator::NodeIterator(NPP npp) : ScriptObject(npp) {}

bool NodeIterator::CreateResult(NPP npp, std::vector<std::string> paths,
                                const char* noObjectMessage, NPVariant* result) {
  // The lambda empties `paths`, which it holds by reference, so it must run before this call
  // returns and no more than once.
  return CreateScriptResult<NodeIterator>(
      npp, &sNodeIterator_NPClass, noObjectMessage, result,
      [&](NodeIterator& iterator) { iterator.init(std::move(paths)); });
}

void NodeIterator::init(std::vector<std::string> paths) {
  m_paths = std::move(paths);
  m_position = 0;
}

bool NodeIterator::next(const NPVariant*, uint32_t, NPVariant* result) {
  // With two paths, the third call finds position 2 and gives undefined; an empty list does so at
  // once.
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
