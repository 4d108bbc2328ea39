// The command bridge's root object: what script gets from the embedded
// element. Its four methods and three properties go to the owned CorvaneSI.
#pragma once

#include <memory>

#include "bridge/corvane_si.h"
#include "framework/guard.h"
#include "framework/script_object.h"

class ScriptablePluginObject : public ScriptObject<ScriptablePluginObject> {
 public:
  explicit ScriptablePluginObject(NPP npp);
  ~ScriptablePluginObject() override;

 private:
  friend class ScriptObject<ScriptablePluginObject>;

  CorvaneSI& MethodTarget() { return *m_si; }
  CorvaneSI& PropertyTarget() { return *m_si; }
  bool MayCall();
  template <typename Call>
  static bool Guarded(Call&& call) {
    return GuardedCall(call);
  }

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

  std::unique_ptr<CorvaneSI> m_si;
};
