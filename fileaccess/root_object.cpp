#include "fileaccess/root_object.h"

#include "framework/origin_gate.h"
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
    : ScriptablePluginObjectBase(npp), m_fileio(npp) {}

bool ScriptablePluginObject::HasMethod(NPIdentifier name) { return m_methods.offers(name); }

bool ScriptablePluginObject::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                                    NPVariant* result) {
  if (m_methods.offers(name) && !OriginAllowsCall(m_npp)) return false;
  return m_methods.invoke(m_fileio, name, args, argCount, result);
}

bool ScriptablePluginObject::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }

bool ScriptablePluginObject::HasProperty(NPIdentifier) { return false; }

bool ScriptablePluginObject::GetProperty(NPIdentifier, NPVariant* result) {
  SetVoidResult(result);
  return true;
}
