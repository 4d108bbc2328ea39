// The command bridge's root object: what script gets from the embedded
// element. Its four methods and three properties go to the owned CorvaneSI.
#pragma once

#include <memory>

#include "bridge/corvane_si.h"
#include "framework/scriptable_object.h"

class ScriptablePluginObject : public ScriptablePluginObjectBase {
 public:
  explicit ScriptablePluginObject(NPP npp);
  ~ScriptablePluginObject() override;

  bool HasMethod(NPIdentifier name) override;
  bool Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
              NPVariant* result) override;
  bool HasProperty(NPIdentifier name) override;
  bool GetProperty(NPIdentifier name, NPVariant* result) override;

 private:
  NPIdentifier m_initServer;
  NPIdentifier m_stopServer;
  NPIdentifier m_queryForCommands;
  NPIdentifier m_setCommandResult;
  NPIdentifier m_errorCode;
  NPIdentifier m_errorDescription;
  NPIdentifier m_browserProcessId;
  std::unique_ptr<CorvaneSI> m_si;
};
