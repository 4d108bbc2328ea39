// The script object for one file-system path. A node holds only its path in
// normal form and the leaf name; every test looks at the file system at the
// moment it is asked, so a node for a missing path is as valid as any other.
#pragma once

#include <string>

#include "framework/scriptable_object.h"

class NodeObject : public ScriptablePluginObjectBase {
 public:
  explicit NodeObject(NPP npp);
  ~NodeObject() override = default;

  // A new node for the path with the browser's one reference, or null when the
  // browser gives no object (the caller raises its own message then). An empty
  // path still yields the node; init has raised its exception.
  static NodeObject* Create(NPP npp, const std::string& path);

  // Normalises the path (its bytes with their length: a NUL byte is kept) and
  // re-points the node to it. Raises a script exception when the path is empty
  // or must be joined to a working directory that cannot be determined.
  void init(const std::string& path);

  const std::string& path() const { return m_path; }
  const std::string& leafName() const { return m_leafName; }

  // The file-system tests; an empty argument means the node's own path.
  bool exists(std::string path);
  bool isDir(std::string path);
  bool isWritable(std::string path);
  // Always the node's own path.
  bool isReadable(std::string path);

  bool InvokeDefault(const NPVariant* args, uint32_t argCount, NPVariant* result) override;
  bool HasProperty(NPIdentifier name) override;
  bool GetProperty(NPIdentifier name, NPVariant* result) override;

 private:
  bool GetParent(NPVariant* result);
  bool GetString(const std::string& text, NPVariant* result);
  const std::string& OwnPathIfEmpty(const std::string& path) const;

  NPIdentifier m_pathId;
  NPIdentifier m_leafNameId;
  NPIdentifier m_parentId;
  NPIdentifier m_existsId;
  NPIdentifier m_isDirId;
  NPIdentifier m_isWritableId;
  NPIdentifier m_isReadableId;
  NPIdentifier m_appendId;
  NPIdentifier m_cloneId;
  NPIdentifier m_copyToId;
  NPIdentifier m_moveToId;
  NPIdentifier m_removeId;
  std::string m_path;
  std::string m_leafName;
};

NPObject* AllocateNodeObject(NPP npp, NPClass* aClass);

extern NPClass sNodeObject_NPClass;
