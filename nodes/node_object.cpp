#include "nodes/node_object.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_path.h"
#include "platform/current_directory.h"
#include "platform/file_status.h"
#include "platform/path_style.h"

NPClass sNodeObject_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateNodeObject);

NPObject* AllocateNodeObject(NPP npp, NPClass*) { return AllocateScriptObject<NodeObject>(npp); }

NodeObject::NodeObject(NPP npp)
    : ScriptablePluginObjectBase(npp),
      m_pathId(NPN_GetStringIdentifier("path")),
      m_leafNameId(NPN_GetStringIdentifier("leafName")),
      m_parentId(NPN_GetStringIdentifier("parent")),
      m_existsId(NPN_GetStringIdentifier("exists")),
      m_isDirId(NPN_GetStringIdentifier("isDir")),
      m_isWritableId(NPN_GetStringIdentifier("isWritable")),
      m_isReadableId(NPN_GetStringIdentifier("isReadable")),
      m_appendId(NPN_GetStringIdentifier("append")),
      m_cloneId(NPN_GetStringIdentifier("clone")),
      m_copyToId(NPN_GetStringIdentifier("copyTo")),
      m_moveToId(NPN_GetStringIdentifier("moveTo")),
      m_removeId(NPN_GetStringIdentifier("remove")) {}

NodeObject* NodeObject::Create(NPP npp, const std::string& path) {
  NPObject* object = NPN_CreateObject(npp, &sNodeObject_NPClass);
  if (object == nullptr) return nullptr;
  NodeObject* node = static_cast<NodeObject*>(object);
  node->init(path);
  return node;
}

void NodeObject::init(const std::string& path) {
  if (path.empty()) {
    m_path.clear();
    __exc(m_npp, "NodeObject::init: Can not init NodeObject with empty path");
    return;
  }
  NormalPath normal = NormalisePath(path, NativePathStyle(), CurrentDirectory);
  m_path = std::move(normal.path);
  m_leafName = std::move(normal.leafName);
  if (normal.lacksWorkingDirectory) __exc(m_npp, "NodeObject::init: Can not get current directory");
}

const std::string& NodeObject::OwnPathIfEmpty(const std::string& path) const {
  return path.empty() ? m_path : path;
}

bool NodeObject::exists(std::string path) {
  const std::string& tested = OwnPathIfEmpty(path);
  const ExistenceProbe probe = ProbeExistence(tested);
  if (probe.searchError)
    __logerr("exists path %s, gla=%d", tested.c_str(), int(*probe.searchError));
  return probe.exists;
}

bool NodeObject::isDir(std::string path) { return IsDirectoryPath(OwnPathIfEmpty(path)); }

bool NodeObject::isWritable(std::string path) {
  const std::string& tested = OwnPathIfEmpty(path);
  // Where no permission bit answers, the open for appending decides, and it
  // creates a missing file that then stays.
  const std::optional<bool> ownerBit = OwnerMayWrite(tested);
  return ownerBit ? *ownerBit : OpensWithMode(tested, "ab");
}

bool NodeObject::isReadable(std::string) {
  const std::optional<bool> ownerBit = OwnerMayRead(m_path);
  return ownerBit ? *ownerBit : OpensWithMode(m_path, "rb");
}

bool NodeObject::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool NodeObject::HasProperty(NPIdentifier name) {
  return name == m_pathId || name == m_leafNameId || name == m_parentId || name == m_existsId ||
         name == m_isDirId || name == m_isWritableId || name == m_isReadableId;
}

bool NodeObject::GetProperty(NPIdentifier name, NPVariant* result) {
  if (name == m_pathId) return GetString(m_path, result);
  if (name == m_leafNameId) return GetString(m_leafName, result);
  if (name == m_parentId) return GetParent(result);
  if (name == m_existsId) {
    SetBoolResult(result, exists(std::string()));
  } else if (name == m_isDirId) {
    SetBoolResult(result, isDir(std::string()));
  } else if (name == m_isWritableId) {
    SetBoolResult(result, isWritable(std::string()));
  } else if (name == m_isReadableId) {
    SetBoolResult(result, isReadable(std::string()));
  } else {
    SetVoidResult(result);
  }
  return true;
}

// A path holding a NUL names no file, and whoever reads it through the
// browser must see that: cut at the NUL it would name another file.
bool NodeObject::GetString(const std::string& text, NPVariant* result) {
  if (SetCountedStringResult(result, text)) return true;
  __exc(m_npp, "NodeObject::GetProperty: Can not allocate memory");
  return false;
}

bool NodeObject::GetParent(NPVariant* result) {
  NodeObject* parent = Create(m_npp, ParentPath(m_path, NativePathStyle()));
  if (parent == nullptr) {
    __exc(m_npp, "NodeObject: Can not create parent node object");
    return false;
  }
  SetObjectResult(result, parent);
  return true;
}
