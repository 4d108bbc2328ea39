/*
 * Defines the root object's browser class record and the two hooks special to it: the origin check
 * for calls and the read of the last failure's text.
 */
#include "fileaccess/root_object.h"

#include "framework/last_error.h"
#include "framework/log.h"
#include "framework/origin_gate.h"
#include "framework/plugin_identity.h"
#include "framework/script_values.h"

const PluginIdentity kPluginIdentity = {
    "application/x-corvane-plugin::Corvane Plugin",
    "Corvane",
    "Corvane Plugin",
};

constexpr NPAllocateFunctionPtr AllocateScriptablePluginObject = ScriptablePluginObject::Allocate;

NPClass sScriptablePluginObject_NPClass =
    ScriptablePluginObjectBase::ClassRecord(AllocateScriptablePluginObject);

ScriptablePluginObject::ScriptablePluginObject(NPP npp) : ScriptObject(npp), m_fileio(npp) {}

bool ScriptablePluginObject::MayCall() { return OriginAllowsCall(m_npp); }

bool ScriptablePluginObject::GetLastError(NPVariant* result) {
  // A text that cannot become a result ends in an exception and false, so script never takes it
  // for an empty error.
  if (SetCountedStringResult(result, LastError(m_npp))) return true;
  __exc(m_npp, "lastError: Can not allocate memory");
  return false;
}
