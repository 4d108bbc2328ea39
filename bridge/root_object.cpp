#include "bridge/root_object.h"

#include "framework/guard.h"
#include "framework/origin_gate.h"
#include "framework/plugin_identity.h"

const PluginIdentity kPluginIdentity = {
    nullptr,  // Windows only: the browser reads the MIME type from the version resource
    "Corvane SI",
    "Corvane Scripting Interface Plugin",
};

static NPObject* AllocateScriptablePluginObject(NPP npp, NPClass*) {
  return AllocateScriptObject<ScriptablePluginObject>(npp);
}

NPClass sScriptablePluginObject_NPClass =
    ScriptablePluginObjectBase::ClassRecord(AllocateScriptablePluginObject);

ScriptablePluginObject::ScriptablePluginObject(NPP npp)
    : ScriptablePluginObjectBase(npp), m_si(std::make_unique<CorvaneSI>(npp)) {}

ScriptablePluginObject::~ScriptablePluginObject() = default;

bool ScriptablePluginObject::HasMethod(NPIdentifier name) { return m_methods.offers(name); }

bool ScriptablePluginObject::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                                    NPVariant* result) {
  if (m_methods.offers(name) && !OriginAllowsCall(m_npp)) return false;
  return GuardedCall([&] { return m_methods.invoke(*m_si, name, args, argCount, result); });
}

bool ScriptablePluginObject::HasProperty(NPIdentifier name) { return m_properties.offers(name); }

bool ScriptablePluginObject::GetProperty(NPIdentifier name, NPVariant* result) {
  return GuardedCall([&] { return m_properties.read(*m_si, name, result); });
}
