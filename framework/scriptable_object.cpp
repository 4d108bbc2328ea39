#include "framework/scriptable_object.h"

#include "framework/npn.h"

namespace {

ScriptablePluginObjectBase* Self(NPObject* npobj) {
  return static_cast<ScriptablePluginObjectBase*>(npobj);
}

// The browser is C: an exception that left a callback would unwind through
// frames that cannot pass it on. Whatever a callback throws ends here as a
// record and a failed answer.
template <typename Body>
bool AtBoundary(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    LogCaughtException();
  }
  return false;
}

}  // namespace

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

// Every callback but deallocate runs here. An object whose instance ended
// answers false without looking further; otherwise the browser calls made
// inside are made for the object's instance.
template <typename Body>
bool ScriptablePluginObjectBase::Callback(NPObject* npobj, Body body) noexcept {
  const InstanceLife life = Self(npobj)->m_life;  // the flag outlives the call
  if (!*life) return false;
  CallForInstance call(life);
  return AtBoundary(body);
}

// A callback that script's code makes (not the browser's questions whether a
// member exists): its outcome is what lastError tells of.
template <typename Body>
bool ScriptablePluginObjectBase::ScriptCallback(NPObject* npobj, ScriptCall::Kind kind,
                                                Body body) noexcept {
  return Callback(npobj, [&] {
    ScriptCall call(Self(npobj)->m_npp, kind);
    return call.Finish(AtBoundary(body));
  });
}

void ScriptablePluginObjectBase::_Deallocate(NPObject* npobj) {
  if (npobj == nullptr) return;
  // Whatever a destructor asks of the browser is asked for the object's
  // instance, which may have ended.
  const InstanceLife life = Self(npobj)->m_life;
  CallForInstance call(life);
  delete Self(npobj);
}
void ScriptablePluginObjectBase::_Invalidate(NPObject* npobj) {
  Callback(npobj, [&] {
    Self(npobj)->Invalidate();
    return true;
  });
}
bool ScriptablePluginObjectBase::_HasMethod(NPObject* npobj, NPIdentifier name) {
  return Callback(npobj, [&] { return Self(npobj)->HasMethod(name); });
}
bool ScriptablePluginObjectBase::_Invoke(NPObject* npobj, NPIdentifier name, const NPVariant* args,
                                         uint32_t argCount, NPVariant* result) {
  return ScriptCallback(npobj, ScriptCall::method, [&] {
    // A method can call into script, and script can end the instance, which
    // drops the instance's reference: the object must outlive its own call.
    NPN_RetainObject(npobj);
    struct Release {
      NPObject* object;
      ~Release() { NPN_ReleaseObject(object); }
    } release{npobj};
    return Self(npobj)->Invoke(name, args, argCount, result);
  });
}
bool ScriptablePluginObjectBase::_InvokeDefault(NPObject* npobj, const NPVariant* args,
                                                uint32_t argCount, NPVariant* result) {
  return ScriptCallback(npobj, ScriptCall::method,
                        [&] { return Self(npobj)->InvokeDefault(args, argCount, result); });
}
bool ScriptablePluginObjectBase::_HasProperty(NPObject* npobj, NPIdentifier name) {
  return Callback(npobj, [&] { return Self(npobj)->HasProperty(name); });
}
bool ScriptablePluginObjectBase::_GetProperty(NPObject* npobj, NPIdentifier name,
                                              NPVariant* result) {
  return ScriptCallback(npobj, ScriptCall::property,
                        [&] { return Self(npobj)->GetProperty(name, result); });
}
bool ScriptablePluginObjectBase::_SetProperty(NPObject* npobj, NPIdentifier name,
                                              const NPVariant* value) {
  return ScriptCallback(npobj, ScriptCall::property,
                        [&] { return Self(npobj)->SetProperty(name, value); });
}
bool ScriptablePluginObjectBase::_RemoveProperty(NPObject* npobj, NPIdentifier name) {
  return ScriptCallback(npobj, ScriptCall::property,
                        [&] { return Self(npobj)->RemoveProperty(name); });
}
bool ScriptablePluginObjectBase::_Enumerate(NPObject* npobj, NPIdentifier** value,
                                            uint32_t* count) {
  return ScriptCallback(npobj, ScriptCall::property,
                        [&] { return Self(npobj)->Enumerate(value, count); });
}
bool ScriptablePluginObjectBase::_Construct(NPObject* npobj, const NPVariant* args,
                                            uint32_t argCount, NPVariant* result) {
  return ScriptCallback(npobj, ScriptCall::method,
                        [&] { return Self(npobj)->Construct(args, argCount, result); });
}
