// The base of every script object of both plug-ins. The browser knows each one
// only as an NPObject behind an NPClass record; the record's callbacks land in
// the virtual methods below.
#pragma once

#include <new>

#include "framework/caught_exception.h"
#include "framework/instance_life.h"
#include "framework/last_error.h"
#include "npapi/npapi.h"

class ScriptablePluginObjectBase : public NPObject {
 public:
  explicit ScriptablePluginObjectBase(NPP npp) : m_npp(npp), m_life(LifeOf(npp)) {}
  virtual ~ScriptablePluginObjectBase() = default;

  ScriptablePluginObjectBase(const ScriptablePluginObjectBase&) = delete;
  ScriptablePluginObjectBase& operator=(const ScriptablePluginObjectBase&) = delete;

  virtual void Invalidate();
  virtual bool HasMethod(NPIdentifier name);
  virtual bool Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
                      NPVariant* result);
  virtual bool InvokeDefault(const NPVariant* args, uint32_t argCount, NPVariant* result);
  virtual bool HasProperty(NPIdentifier name);
  virtual bool GetProperty(NPIdentifier name, NPVariant* result);
  virtual bool SetProperty(NPIdentifier name, const NPVariant* value);
  virtual bool RemoveProperty(NPIdentifier name);
  virtual bool Enumerate(NPIdentifier** names, uint32_t* count);
  virtual bool Construct(const NPVariant* args, uint32_t argCount, NPVariant* result);

  static void _Deallocate(NPObject* npobj);
  static void _Invalidate(NPObject* npobj);
  static bool _HasMethod(NPObject* npobj, NPIdentifier name);
  static bool _Invoke(NPObject* npobj, NPIdentifier name, const NPVariant* args, uint32_t argCount,
                      NPVariant* result);
  static bool _InvokeDefault(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                             NPVariant* result);
  static bool _HasProperty(NPObject* npobj, NPIdentifier name);
  static bool _GetProperty(NPObject* npobj, NPIdentifier name, NPVariant* result);
  static bool _SetProperty(NPObject* npobj, NPIdentifier name, const NPVariant* value);
  static bool _RemoveProperty(NPObject* npobj, NPIdentifier name);
  static bool _Enumerate(NPObject* npobj, NPIdentifier** value, uint32_t* count);
  static bool _Construct(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                         NPVariant* result);

  // The class record of a concrete class: its own allocate function, the
  // base's forwarding callbacks in every other slot.
  static constexpr NPClass ClassRecord(NPAllocateFunctionPtr allocate) {
    return NPClass{NP_CLASS_STRUCT_VERSION_CTOR,
                   allocate,
                   _Deallocate,
                   _Invalidate,
                   _HasMethod,
                   _Invoke,
                   _InvokeDefault,
                   _HasProperty,
                   _GetProperty,
                   _SetProperty,
                   _RemoveProperty,
                   _Enumerate,
                   _Construct};
  }

 protected:
  NPP m_npp;

 private:
  template <typename Body>
  static bool Callback(NPObject* npobj, Body body) noexcept;
  template <typename Body>
  static bool ScriptCallback(NPObject* npobj, ScriptCall::Kind kind, Body body) noexcept;

  // Script can keep an object after its instance ended; its callbacks then
  // answer false and touch nothing of the instance.
  InstanceLife m_life;
};

// The allocate function body shared by every class: the browser calls it from
// NPN_CreateObject and must get null, not an exception, when memory is short
// or a constructor fails.
template <typename T>
NPObject* AllocateScriptObject(NPP npp) noexcept {
  try {
    return new (std::nothrow) T(npp);
  } catch (...) {
    LogCaughtException();
    return nullptr;
  }
}
