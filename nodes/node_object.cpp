#include "nodes/node_object.h"

#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_argument.h"
#include "nodes/node_path.h"
#include "platform/current_directory.h"
#include "platform/directory.h"
#include "platform/file_status.h"
#include "platform/path_style.h"

NPClass sNodeObject_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateNodeObject);

NPObject* AllocateNodeObject(NPP npp, NPClass* c) { return NodeObject::Allocate(npp, c); }

NodeObject::NodeObject(NPP npp) : ScriptObject(npp) {}

bool NodeObject::CreateResult(NPP npp, const std::string& path, const char* noObjectMessage,
                              NPVariant* result) {
  return CreateScriptResult<NodeObject>(npp, &sNodeObject_NPClass, noObjectMessage, result,
                                        [&](NodeObject& node) { node.init(path); });
}

bool NodeObject::CreateKnownResult(NPP npp, const std::string& path, const char* noObjectMessage,
                                   NPVariant* result) {
  return CreateScriptResult<NodeObject>(npp, &sNodeObject_NPClass, noObjectMessage, result,
                                        [&](NodeObject& node) { node.pointAt(path, true); });
}

void NodeObject::init(const std::string& path) { pointAt(path, false); }

void NodeObject::pointAt(const std::string& path, bool known) {
  if (path.empty()) {
    m_path.clear();
    __exc(m_npp, "NodeObject::init: Can not init NodeObject with empty path");
    return;
  }
  NormalPath normal = known ? NormaliseKnownPath(path, NativePathStyle(), CurrentDirectory)
                            : NormalisePath(path, NativePathStyle(), CurrentDirectory);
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
    __logerr("exists path %s, gla=%d", tested.c_str(), probe.searchError->value());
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

NPObject* NodeObject::m_getNodeobj(const NPVariant* args, uint32_t argCount, const char* prefix) {
  return NodeArgument(m_npp, args, argCount, prefix);
}

// Only the platform separator is refused: the foreign one becomes a separator,
// so such a name re-points the node more than one level down. The node's own
// path is kept as it is: a backslash in a listed name stays a byte of it.
bool NodeObject::InvokeAppend(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  if (argCount == 0 || !IsString(args[0])) {
    __exc(m_npp, "NodeObject::append: Argument must be string");
    return false;
  }
  const std::string name = StringValue(args[0]);
  const char separator = NativePathStyle().separator;
  if (name.find(separator) != std::string::npos) {
    __exc(m_npp, "NodeObject::append: Argument must be leaf file name");
    return false;
  }
  pointAt(ChildPath(m_path, separator, WithNativeSeparators(name, NativePathStyle())), true);
  SetVoidResult(result);
  return true;
}

bool NodeObject::InvokeClone(const NPVariant*, uint32_t, NPVariant* result) {
  return CreateKnownResult(m_npp, m_path, "NodeObject::clone: Can not create node object", result);
}

// The new place is formed before the rename, so that the node then names
// what was moved: a node target's path is a node's own and is kept, a script
// object's path is script's text and takes the normal form.
bool NodeObject::InvokeMoveTo(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* target = m_getNodeobj(args, argCount, "NodeObject::moveTo");
  if (target == nullptr) return false;
  return GuardedCall([&] {
    const std::string targetPath = get_str_property(m_npp, target, "path");
    const bool intoDirectory = get_bool_property(m_npp, target, "isDir");
    const PathStyle& style = NativePathStyle();
    const bool known = target->_class == &sNodeObject_NPClass;
    const std::string place = known ? targetPath : WithNativeSeparators(targetPath, style);
    const std::string newPath =
        intoDirectory ? ChildPath(place, style.separator, m_leafName) : place;
    if (!moveTo(m_path, newPath)) return false;
    pointAt(newPath, true);
    SetVoidResult(result);
    return true;
  });
}

bool NodeObject::moveTo(const std::string& source, const std::string& target) {
  const Directory here = Directory::WorkingDirectory();
  const std::error_code refused = here.Rename(source, here, target);
  if (!refused) return true;
  __exc(m_npp, "NodeObject::moveTo: Can not move node %s to %s", source.c_str(), target.c_str());
  return false;
}

bool NodeObject::GetPath(NPVariant* result) { return GetString(m_path, result); }
bool NodeObject::GetLeafName(NPVariant* result) { return GetString(m_leafName, result); }

bool NodeObject::GetParent(NPVariant* result) {
  return CreateKnownResult(m_npp, ParentPath(m_path, NativePathStyle()),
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

// A file browser's columns; -1 tells script that the system could not say,
// which no real size or time after 1970 is.
bool NodeObject::GetSize(NPVariant* result) {
  const Result<EntryFacts> facts = ReadEntryFacts(m_path);
  SetDoubleResult(result, facts ? double(facts->size) : -1.0);
  return true;
}

bool NodeObject::GetLastModified(NPVariant* result) {
  const Result<EntryFacts> facts = ReadEntryFacts(m_path);
  SetDoubleResult(result, facts ? double(facts->modifiedMs) : -1.0);
  return true;
}

// A path holding a NUL names no file, and whoever reads it through the
// browser must see that: cut at the NUL it would name another file.
bool NodeObject::GetString(const std::string& text, NPVariant* result) {
  if (SetCountedStringResult(result, text)) return true;
  return RefusePropertyWithoutMemory(m_npp);
}
