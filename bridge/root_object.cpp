#include "bridge/root_object.h"

#include "framework/plugin_identity.h"
#include "framework/script_values.h"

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

ScriptablePluginObject::ScriptablePluginObject(NPP npp) : ScriptablePluginObjectBase(npp) {}

bool ScriptablePluginObject::HasMethod(NPIdentifier) { return false; }

bool ScriptablePluginObject::Invoke(NPIdentifier, const NPVariant*, uint32_t, NPVariant*) {
  return false;
}

bool ScriptablePluginObject::HasProperty(NPIdentifier) { return false; }

bool ScriptablePluginObject::GetProperty(NPIdentifier, NPVariant* result) {
  SetVoidResult(result);
  return true;
}
