#include "framework/handlers.h"

#include <new>

#include "framework/background_operation.h"
#include "framework/drawing_models.h"
#include "framework/instance_life.h"
#include "framework/plugin.h"

namespace {

CPlugin* PluginOf(NPP instance) { return static_cast<CPlugin*>(instance->pdata); }

// A handler can run inside a callback of another instance (script there can
// add or remove an element); its own browser calls are for its own instance,
// which lives while the browser calls its handlers.
struct OwnInstance : CallForInstance {
  OwnInstance() : CallForInstance(InstanceLife()) {}
};

}  // namespace

NPError NPP_Initialize() { return NPERR_NO_ERROR; }
NPError NPP_Shutdown() { return NPERR_NO_ERROR; }
const char* NPP_GetMIMEDescription() { return CPlugin::GetMIMEDescription(); }

NPError NPP_New(NPMIMEType, NPP instance, uint16_t, int16_t, char*[], char*[], NPSavedData*) {
  if (instance == nullptr) return NPERR_INVALID_INSTANCE_ERROR;
  const OwnInstance own;
  CPlugin* plugin = new (std::nothrow) CPlugin(instance);
  if (plugin == nullptr) return NPERR_OUT_OF_MEMORY_ERROR;
  try {
    InstanceStarted(instance);
  } catch (const std::bad_alloc&) {
    delete plugin;
    return NPERR_OUT_OF_MEMORY_ERROR;
  }
  instance->pdata = plugin;
  DeclareDrawingModels(instance);
  return NPERR_NO_ERROR;
}

NPError NPP_Destroy(NPP instance, NPSavedData**) {
  if (instance == nullptr) return NPERR_INVALID_INSTANCE_ERROR;
  // First of all: a callback of this instance may be running further up the
  // stack, and from now on it must leave the browser alone.
  InstanceEnded(instance);
  const OwnInstance own;
  // Before the instance goes: its operations' threads must be done with it,
  // and no callback of theirs may come after.
  EndBackgroundOperations(instance);
  if (CPlugin* plugin = PluginOf(instance)) {
    plugin->shut();
    delete plugin;
    instance->pdata = nullptr;
  }
  return NPERR_NO_ERROR;
}

NPError NPP_SetWindow(NPP instance, NPWindow* window) {
  if (instance == nullptr) return NPERR_INVALID_INSTANCE_ERROR;
  CPlugin* plugin = PluginOf(instance);
  if (window == nullptr || plugin == nullptr) return NPERR_GENERIC_ERROR;
  if (!plugin->isInitialized() && window->window != nullptr) plugin->init(window);
  return NPERR_NO_ERROR;
}

NPError NPP_NewStream(NPP instance, NPMIMEType, NPStream*, NPBool, uint16_t*) {
  return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : NPERR_NO_ERROR;
}

NPError NPP_DestroyStream(NPP instance, NPStream*, NPReason) {
  return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : NPERR_NO_ERROR;
}

int32_t NPP_WriteReady(NPP instance, NPStream*) {
  return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : 0x0FFFFFFF;
}

int32_t NPP_Write(NPP instance, NPStream*, int32_t, int32_t len, void*) {
  return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : len;  // taken and dropped
}

void NPP_StreamAsFile(NPP, NPStream*, const char*) {}
void NPP_Print(NPP, NPPrint*) {}
void NPP_URLNotify(NPP, const char*, NPReason, void*) {}

int16_t NPP_HandleEvent(NPP instance, void* event) {
  if (instance == nullptr) return 0;
  CPlugin* plugin = PluginOf(instance);
  return plugin == nullptr ? 0 : plugin->handleEvent(event);
}

NPError NPP_GetValue(NPP instance, NPPVariable variable, void* value) {
  if (instance == nullptr) return NPERR_INVALID_INSTANCE_ERROR;
  const OwnInstance own;
  CPlugin* plugin = PluginOf(instance);
  if (plugin == nullptr) return NPERR_GENERIC_ERROR;
  switch (variable) {
    case NPPVpluginNameString:
      *static_cast<const char**>(value) = CPlugin::GetNameString();
      return NPERR_NO_ERROR;
    case NPPVpluginDescriptionString:
      *static_cast<const char**>(value) = CPlugin::GetPluginDescriptionString();
      return NPERR_NO_ERROR;
    case NPPVpluginScriptableNPObject:
      *static_cast<NPObject**>(value) = plugin->GetScriptableObject();
      return NPERR_NO_ERROR;
    default:
      return NPERR_GENERIC_ERROR;
  }
}

NPError NPP_SetValue(NPP instance, NPNVariable, void*) {
  return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : NPERR_NO_ERROR;
}
