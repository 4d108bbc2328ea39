#include "fileaccess/root_object.h"

#include "framework/last_error.h"
#include "framework/log.h"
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

bool ScriptablePluginObject::HasProperty(NPIdentifier name) { return m_properties.offers(name); }

bool ScriptablePluginObject::GetProperty(NPIdentifier name, NPVariant* result) {
  return m_properties.read(*this, name, result);
}

bool ScriptablePluginObject::GetLastError(NPVariant* result) {
  if (SetCountedStringResult(result, LastError(m_npp))) return true;
  __exc(m_npp, "lastError: Can not allocate memory");
  return false;
}
