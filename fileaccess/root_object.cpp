#include "fileaccess/root_object.h"

#include "framework/npn.h"
#include "framework/plugin_identity.h"
#include "framework/script_values.h"

const PluginIdentity kPluginIdentity = {
    "application/x-corvane-plugin::Corvane Plugin",
    "Corvane",
    "Corvane Plugin",
};

static NPObject* AllocateScriptablePluginObject(NPP npp, NPClass*) {
  return AllocateScriptObject<ScriptablePluginObject>(npp);
}

NPClass sScriptablePluginObject_NPClass =
    ScriptablePluginObjectBase::ClassRecord(AllocateScriptablePluginObject);

ScriptablePluginObject::ScriptablePluginObject(NPP npp)
    : ScriptablePluginObjectBase(npp), m_fileio(npp) {
  for (size_t i = 0; i < kMethodCount; ++i) {
    m_methodIds[i] = NPN_GetStringIdentifier(kMethods[i].name);
  }
}

size_t ScriptablePluginObject::Find(NPIdentifier name) const {
  size_t i = 0;
  while (i < kMethodCount && m_methodIds[i] != name) ++i;
  return i;
}

bool ScriptablePluginObject::HasMethod(NPIdentifier name) { return Find(name) < kMethodCount; }

bool ScriptablePluginObject::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                                    NPVariant* result) {
  const size_t i = Find(name);
  if (i == kMethodCount) return false;
  return (m_fileio.*kMethods[i].call)(args, argCount, result);
}

bool ScriptablePluginObject::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool ScriptablePluginObject::HasProperty(NPIdentifier) { return false; }

bool ScriptablePluginObject::GetProperty(NPIdentifier, NPVariant* result) {
  SetVoidResult(result);
  return true;
}
