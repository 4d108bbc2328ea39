#include "framework/scriptable_object.h"

namespace {
ScriptablePluginObjectBase* Self(NPObject* npobj) {
  return static_cast<ScriptablePluginObjectBase*>(npobj);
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

void ScriptablePluginObjectBase::_Deallocate(NPObject* npobj) {
  delete Self(npobj);  // null-safe
}
void ScriptablePluginObjectBase::_Invalidate(NPObject* npobj) { Self(npobj)->Invalidate(); }
bool ScriptablePluginObjectBase::_HasMethod(NPObject* npobj, NPIdentifier name) {
  return Self(npobj)->HasMethod(name);
}
bool ScriptablePluginObjectBase::_Invoke(NPObject* npobj, NPIdentifier name, const NPVariant* args,
                                         uint32_t argCount, NPVariant* result) {
  return Self(npobj)->Invoke(name, args, argCount, result);
}
bool ScriptablePluginObjectBase::_InvokeDefault(NPObject* npobj, const NPVariant* args,
                                                uint32_t argCount, NPVariant* result) {
  return Self(npobj)->InvokeDefault(args, argCount, result);
}
bool ScriptablePluginObjectBase::_HasProperty(NPObject* npobj, NPIdentifier name) {
  return Self(npobj)->HasProperty(name);
}
bool ScriptablePluginObjectBase::_GetProperty(NPObject* npobj, NPIdentifier name,
                                              NPVariant* result) {
  return Self(npobj)->GetProperty(name, result);
}
bool ScriptablePluginObjectBase::_SetProperty(NPObject* npobj, NPIdentifier name,
                                              const NPVariant* value) {
  return Self(npobj)->SetProperty(name, value);
}
bool ScriptablePluginObjectBase::_RemoveProperty(NPObject* npobj, NPIdentifier name) {
  return Self(npobj)->RemoveProperty(name);
}
bool ScriptablePluginObjectBase::_Enumerate(NPObject* npobj, NPIdentifier** value,
                                            uint32_t* count) {
  return Self(npobj)->Enumerate(value, count);
}
bool ScriptablePluginObjectBase::_Construct(NPObject* npobj, const NPVariant* args,
                                            uint32_t argCount, NPVariant* result) {
  return Self(npobj)->Construct(args, argCount, result);
}
