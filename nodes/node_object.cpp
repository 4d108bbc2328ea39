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

NodeObject::NodeObject(NPP npp) : ScriptablePluginObjectBase(npp) {}

bool NodeObject::CreateResult(NPP npp, const std::string& path, const char* noObjectMessage,
                              NPVariant* result) {
  NPObject* object = NPN_CreateObject(npp, &sNodeObject_NPClass);
  if (object == nullptr) {
    __exc(npp, "%s", noObjectMessage);
    return false;
  }
  // The creation reference is ours until the result holds it.
  try {
    static_cast<NodeObject*>(object)->init(path);
  } catch (...) {
    NPN_ReleaseObject(object);
    throw;
  }
  SetObjectResult(result, object);
  return true;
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

bool NodeObject::HasMethod(NPIdentifier name) { return m_methods.offers(name); }

bool NodeObject::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                        NPVariant* result) {
  return m_methods.invoke(*this, name, args, argCount, result);
}

bool NodeObject::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool NodeObject::HasProperty(NPIdentifier name) { return m_properties.offers(name); }

bool NodeObject::GetProperty(NPIdentifier name, NPVariant* result) {
  return m_properties.read(*this, name, result);
}

bool NodeObject::GetPath(NPVariant* result) { return GetString(m_path, result); }
bool NodeObject::GetLeafName(NPVariant* result) { return GetString(m_leafName, result); }

bool NodeObject::GetParent(NPVariant* result) {
  return CreateResult(m_npp, ParentPath(m_path, NativePathStyle()),
                      "NodeObject: Can not create parent node object", result);
}

bool NodeObject::GetExists(NPVariant* result) {
  SetBoolResult(result, exists(std::string()));
  return true;
}

bool NodeObject::GetIsDir(NPVariant* result) {
  SetBoolResult(result, isDir(std::string()));
  return true;
}

bool NodeObject::GetIsWritable(NPVariant* result) {
  SetBoolResult(result, isWritable(std::string()));
  return true;
}

bool NodeObject::GetIsReadable(NPVariant* result) {
  SetBoolResult(result, isReadable(std::string()));
  return true;
}

// A path holding a NUL names no file, and whoever reads it through the
// browser must see that: cut at the NUL it would name another file.
bool NodeObject::GetString(const std::string& text, NPVariant* result) {
  if (SetCountedStringResult(result, text)) return true;
  __exc(m_npp, "NodeObject::GetProperty: Can not allocate memory");
  return false;
}
