#include "framework/scriptable_object.h"

#include "framework/log.h"
#include "framework/properties.h"

namespace {

ScriptablePluginObjectBase* Self(NPObject* npobj) {
  return static_cast<ScriptablePluginObjectBase*>(npobj);
}

// The browser is C: an exception that left a callback would unwind through
// frames that cannot pass it on. Whatever a callback throws ends here as a
// record and a failed answer. Logging may itself run out of memory; the
// record is then lost, never the answer.
template <typename Body>
bool AtBoundary(Body body) noexcept {
  try {
    return body();
  } catch (const PropertyReadError& e) {
    // The failed read has raised its script exception; the record is the one
    // an operation's guard writes.
    try {
      __logerr("Exception caught [%s]", e.what());
    } catch (...) {
    }
  } catch (...) {
    LogUnknownException();
  }
  return false;
}

}  // namespace

void LogUnknownException() noexcept {
  try {
    __logerr("Unknown exception caught");
  } catch (...) {
  }
}

// The base refuses everything: a class answers only what it overrides.
void ScriptablePluginObjectBase::Invalidate() {}
bool ScriptablePluginObjectBase::HasMethod(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::Invoke(NPIdentifier, const NPVariant*, uint32_t, NPVariant*) {
  return false;
}
bool ScriptablePluginObjectBase::InvokeDefault(const NPVariant*, uint32_t, NPVariant*) {
  return false;
}
bool ScriptablePluginObjectBase::HasProperty(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::GetProperty(NPIdentifier, NPVariant*) { return false; }
bool ScriptablePluginObjectBase::SetProperty(NPIdentifier, const NPVariant*) { return false; }
bool ScriptablePluginObjectBase::RemoveProperty(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::Enumerate(NPIdentifier**, uint32_t*) { return false; }
bool ScriptablePluginObjectBase::Construct(const NPVariant*, uint32_t, NPVariant*) { return false; }

void ScriptablePluginObjectBase::_Deallocate(NPObject* npobj) {
  delete Self(npobj);  // null-safe
}
void ScriptablePluginObjectBase::_Invalidate(NPObject* npobj) {
  AtBoundary([&] {
    Self(npobj)->Invalidate();
    return true;
  });
}
bool ScriptablePluginObjectBase::_HasMethod(NPObject* npobj, NPIdentifier name) {
  return AtBoundary([&] { return Self(npobj)->HasMethod(name); });
}
bool ScriptablePluginObjectBase::_Invoke(NPObject* npobj, NPIdentifier name, const NPVariant* args,
                                         uint32_t argCount, NPVariant* result) {
  return AtBoundary([&] { return Self(npobj)->Invoke(name, args, argCount, result); });
}
bool ScriptablePluginObjectBase::_InvokeDefault(NPObject* npobj, const NPVariant* args,
                                                uint32_t argCount, NPVariant* result) {
  return AtBoundary([&] { return Self(npobj)->InvokeDefault(args, argCount, result); });
}
bool ScriptablePluginObjectBase::_HasProperty(NPObject* npobj, NPIdentifier name) {
  return AtBoundary([&] { return Self(npobj)->HasProperty(name); });
}
bool ScriptablePluginObjectBase::_GetProperty(NPObject* npobj, NPIdentifier name,
                                              NPVariant* result) {
  return AtBoundary([&] { return Self(npobj)->GetProperty(name, result); });
}
bool ScriptablePluginObjectBase::_SetProperty(NPObject* npobj, NPIdentifier name,
                                              const NPVariant* value) {
  return AtBoundary([&] { return Self(npobj)->SetProperty(name, value); });
}
bool ScriptablePluginObjectBase::_RemoveProperty(NPObject* npobj, NPIdentifier name) {
  return AtBoundary([&] { return Self(npobj)->RemoveProperty(name); });
}
bool ScriptablePluginObjectBase::_Enumerate(NPObject* npobj, NPIdentifier** value,
                                            uint32_t* count) {
  return AtBoundary([&] { return Self(npobj)->Enumerate(value, count); });
}
bool ScriptablePluginObjectBase::_Construct(NPObject* npobj, const NPVariant* args,
                                            uint32_t argCount, NPVariant* result) {
  return AtBoundary([&] { return Self(npobj)->Construct(args, argCount, result); });
}
