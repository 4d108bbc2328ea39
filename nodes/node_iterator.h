// A one-pass cursor over the paths a directory listing found: each next()
// hands script a new node for the following path, then undefined for ever.
#pragma once

#include <string>
#include <vector>

#include "framework/script_object.h"

class NodeIterator : public ScriptObject<NodeIterator> {
 public:
  explicit NodeIterator(NPP npp);
  ~NodeIterator() override = default;

  // A new iterator over the paths as the result, with the browser's one
  // reference; when the browser gives no object, `noObjectMessage` is raised
  // and the answer is false.
  static bool CreateResult(NPP npp, std::vector<std::string> paths, const char* noObjectMessage,
                           NPVariant* result);

  // Replaces the list and starts again at its first path. Taken by value, so
  // that a listing of many entries can be moved in rather than copied.
  void init(std::vector<std::string> paths);

 private:
  friend class ScriptObject<NodeIterator>;

  bool next(const NPVariant* args, uint32_t argCount, NPVariant* result);

  static constexpr ScriptMethod<NodeIterator> kMethods[] = {{"next", &NodeIterator::next}};

  std::vector<std::string> m_paths;
  std::vector<std::string>::size_type m_position = 0;
};

NPObject* AllocateNodeIterator(NPP npp, NPClass* aClass);

extern NPClass sNodeIterator_NPClass;
