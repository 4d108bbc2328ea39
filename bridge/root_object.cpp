#include "bridge/root_object.h"

#include "framework/guard.h"
#include "framework/npn.h"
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

ScriptablePluginObject::ScriptablePluginObject(NPP npp)
    : ScriptablePluginObjectBase(npp),
      m_initServer(NPN_GetStringIdentifier("initServer")),
      m_stopServer(NPN_GetStringIdentifier("stopServer")),
      m_queryForCommands(NPN_GetStringIdentifier("queryForCommands")),
      m_setCommandResult(NPN_GetStringIdentifier("setCommandResult")),
      m_errorCode(NPN_GetStringIdentifier("errorCode")),
      m_errorDescription(NPN_GetStringIdentifier("errorDescription")),
      m_browserProcessId(NPN_GetStringIdentifier("browserProcessId")),
      m_si(std::make_unique<CorvaneSI>(npp)) {}

ScriptablePluginObject::~ScriptablePluginObject() = default;

bool ScriptablePluginObject::HasMethod(NPIdentifier name) {
  return name == m_initServer || name == m_stopServer || name == m_queryForCommands ||
         name == m_setCommandResult;
}

bool ScriptablePluginObject::Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                                    NPVariant* result) {
  return GuardedCall([&] {
    if (name == m_initServer) return m_si->initServer(args, argCount, result);
    if (name == m_stopServer) return m_si->stopServer(args, argCount, result);
    if (name == m_queryForCommands) return m_si->queryForCommands(args, argCount, result);
    if (name == m_setCommandResult) return m_si->setCommandResult(args, argCount, result);
    return false;
  });
}

bool ScriptablePluginObject::HasProperty(NPIdentifier name) {
  return name == m_errorCode || name == m_errorDescription || name == m_browserProcessId;
}

bool ScriptablePluginObject::GetProperty(NPIdentifier name, NPVariant* result) {
  return GuardedCall([&] {
    if (name == m_errorCode) return m_si->errorCode(result);
    if (name == m_errorDescription) return m_si->errorDescription(result);
    if (name == m_browserProcessId) return m_si->browserProcessId(result);
    SetVoidResult(result);
    return true;
  });
}
