// The script object for one file-system path. A node holds only its path in
// normal form and the leaf name; every test looks at the file system at the
// moment it is asked, so a node for a missing path is as valid as any other.
#pragma once

#include <string>

#include "framework/script_object.h"

struct Removal;

class NodeObject : public ScriptObject<NodeObject> {
 public:
  explicit NodeObject(NPP npp);
  ~NodeObject() override = default;

  // The sequence every creator of a node follows: a new node for the path
  // goes into `result` with the browser's one reference; when the browser
  // gives no object, the creator's `noObjectMessage` is raised and the answer
  // is false. An empty path still yields the node; init has raised its
  // exception.
  static bool CreateResult(NPP npp, const std::string& path, const char* noObjectMessage,
                           NPVariant* result);
  // The node for a path that a node held already or that the file system
  // gave (a listed entry's, a node's parent, its clone): its bytes are kept,
  // and only a trailing separator goes. A name is the system's, so a
  // backslash in it (a name like any other on POSIX) must not become a
  // separator: the node would then name another file, and what script does
  // to it would land there.
  static bool CreateKnownResult(NPP npp, const std::string& path, const char* noObjectMessage,
                                NPVariant* result);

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

  // The node test of the root object's methods, applied to a target
  // argument; the prefix names the operation in the message.
  NPObject* m_getNodeobj(const NPVariant* args, uint32_t argCount, const char* prefix);

  // Renames `source` to `target` by the system's rules; raises and answers
  // false when the system refuses.
  bool moveTo(const std::string& source, const std::string& target);
  // Copies the file or the whole tree at `source` to `target`; raises and
  // answers false at the first failure, leaving what was copied so far.
  bool copyTo(const std::string& source, const std::string& target);

 private:
  friend class ScriptObject<NodeObject>;

  bool GetPath(NPVariant* result);
  bool GetLeafName(NPVariant* result);
  bool GetParent(NPVariant* result);
  bool GetExists(NPVariant* result);
  bool GetIsDir(NPVariant* result);
  bool GetIsWritable(NPVariant* result);
  bool GetIsReadable(NPVariant* result);
  bool GetSize(NPVariant* result);
  bool GetLastModified(NPVariant* result);
  bool InvokeAppend(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeClone(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeCopyTo(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeMoveTo(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeRemove(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeCopyToAsync(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool InvokeRemoveAsync(const NPVariant* args, uint32_t argCount, NPVariant* result);
  // The checks of copyTo before anything is made, with its messages; the
  // target's path when they pass.
  bool CheckCopyTarget(const NPVariant* args, uint32_t argCount, std::string* targetPath);
  // The checks of remove(), with its messages, and what it will take away.
  bool PlanRemoval(Removal* removal);
  bool mayRemove();
  // init's work, for script's text (`known` false) or a path kept as it is.
  void pointAt(const std::string& path, bool known);
  bool GetString(const std::string& text, NPVariant* result);
  const std::string& OwnPathIfEmpty(const std::string& path) const;

  static constexpr ScriptProperty<NodeObject> kProperties[] = {
      {"path", &NodeObject::GetPath},
      {"leafName", &NodeObject::GetLeafName},
      {"parent", &NodeObject::GetParent},
      {"exists", &NodeObject::GetExists},
      {"isDir", &NodeObject::GetIsDir},
      {"isWritable", &NodeObject::GetIsWritable},
      {"isReadable", &NodeObject::GetIsReadable},
      {"size", &NodeObject::GetSize},
      {"lastModified", &NodeObject::GetLastModified},
  };
  static constexpr ScriptMethod<NodeObject> kMethods[] = {
      {"append", &NodeObject::InvokeAppend},
      {"clone", &NodeObject::InvokeClone},
      {"copyTo", &NodeObject::InvokeCopyTo},
      {"moveTo", &NodeObject::InvokeMoveTo},
      {"remove", &NodeObject::InvokeRemove},
      {"copyToAsync", &NodeObject::InvokeCopyToAsync},
      {"removeAsync", &NodeObject::InvokeRemoveAsync},
  };

  std::string m_path;
  std::string m_leafName;
};

NPObject* AllocateNodeObject(NPP npp, NPClass* aClass);

extern NPClass sNodeObject_NPClass;
