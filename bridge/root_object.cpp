/*
 * Defines the plugin's name and description and the class record through which the browser
 * allocates root objects, each of which creates its own CorvaneSI for its instance and asks the
 * origin gate whether calls are allowed.
 */
#include "bridge/root_object.h"

#include "framework/origin_gate.h"
#include "framework/plugin_identity.h"

const PluginIdentity kPluginIdentity = {
    nullptr,  // Windows only: the browser reads the MIME type from the version resource
    "Corvane SI",
    "Corvane Scripting Interface Plugin",
};

constexpr NPAllocateFunctionPtr AllocateScriptablePluginObject = ScriptablePluginObject::Allocate;

NPClass sScriptablePluginObject_NPClass =
    ScriptablePluginObjectBase::ClassRecord(AllocateScriptablePluginObject);

ScriptablePluginObject::ScriptablePluginObject(NPP npp)
    : ScriptObject(npp), m_si(std::make_unique<CorvaneSI>(npp)) {}

ScriptablePluginObject::~ScriptablePluginObject() = default;

bool ScriptablePluginObject::MayCall() { return OriginAllowsCall(m_npp); }
