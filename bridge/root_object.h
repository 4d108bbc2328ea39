// The command bridge's root object: what script gets from the embedded
// element. Its four methods and three properties go to the owned CorvaneSI.
#pragma once

#include <iterator>
#include <memory>

#include "bridge/corvane_si.h"
#include "framework/member_table.h"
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
  static constexpr ScriptMethod<CorvaneSI> kMethods[] = {
      {"initServer", &CorvaneSI::initServer},
      {"stopServer", &CorvaneSI::stopServer},
      {"queryForCommands", &CorvaneSI::queryForCommands},
      {"setCommandResult", &CorvaneSI::setCommandResult},
  };
  static constexpr ScriptProperty<CorvaneSI> kProperties[] = {
      {"errorCode", &CorvaneSI::errorCode},
      {"errorDescription", &CorvaneSI::errorDescription},
      {"browserProcessId", &CorvaneSI::browserProcessId},
  };

  MemberTable<ScriptMethod<CorvaneSI>, std::size(kMethods)> m_methods{kMethods};
  MemberTable<ScriptProperty<CorvaneSI>, std::size(kProperties)> m_properties{kProperties};
  std::unique_ptr<CorvaneSI> m_si;
};
