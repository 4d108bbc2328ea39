// The library entry points. The three platforms hand over the two function
// tables differently: Windows and macOS through NP_GetEntryPoints and a
// one-table NP_Initialize, Linux through one NP_Initialize for both.
#include "framework/handlers.h"
#include "framework/npn.h"
#include "framework/plugin.h"

#if defined(_WIN32)
#define NP_EXPORT(type) extern "C" type NP_EXPORT_CALL
#else
#define NP_EXPORT(type) extern "C" __attribute__((visibility("default"))) type
#endif

namespace {

constexpr uint16_t kPluginTableVersion = 23;  // major 0, minor 23

NPError CheckBrowserTable(const NPNetscapeFuncs* browser) {
  if (browser == nullptr) return NPERR_INVALID_FUNCTABLE_ERROR;
  if ((browser->version >> 8) != 0) return NPERR_INCOMPATIBLE_VERSION_ERROR;
  return NPERR_NO_ERROR;
}

// The handlers every platform shares; `event` and `setvalue` differ by platform.
void FillCommonHandlers(NPPluginFuncs* p) {
  p->version = kPluginTableVersion;
  p->newp = NPP_New;
  p->destroy = NPP_Destroy;
  p->setwindow = NPP_SetWindow;
  p->newstream = NPP_NewStream;
  p->destroystream = NPP_DestroyStream;
  p->asfile = NPP_StreamAsFile;
  p->writeready = NPP_WriteReady;
  p->write = NPP_Write;
  p->print = NPP_Print;
  p->urlnotify = NPP_URLNotify;
  p->javaClass = nullptr;
  p->getvalue = NPP_GetValue;
}

}  // namespace

#if defined(CORVANE_ENTRY_GETENTRYPOINTS)

NP_EXPORT(NPError) NP_GetEntryPoints(NPPluginFuncs* pluginFuncs) {
  // A smaller table would be written past its end.
  if (pluginFuncs == nullptr || pluginFuncs->size < kPluginFuncsMinSize) {
    return NPERR_INVALID_FUNCTABLE_ERROR;
  }
  FillCommonHandlers(pluginFuncs);
  pluginFuncs->event = NPP_HandleEvent;
  pluginFuncs->setvalue = NPP_SetValue;
  return NPERR_NO_ERROR;
}

NP_EXPORT(NPError) NP_Initialize(NPNetscapeFuncs* browserFuncs) {
  const NPError err = CheckBrowserTable(browserFuncs);
  if (err != NPERR_NO_ERROR) return err;
  CopyBrowserFuncs(browserFuncs);
  return NPERR_NO_ERROR;
}

#else

NP_EXPORT(NPError) NP_Initialize(NPNetscapeFuncs* browserFuncs, NPPluginFuncs* pluginFuncs) {
  const NPError err = CheckBrowserTable(browserFuncs);
  if (err != NPERR_NO_ERROR) return err;
  // The browser sized this table for its own version; without it there is
  // nothing to fill.
  if (pluginFuncs == nullptr) return NPERR_INVALID_FUNCTABLE_ERROR;
  CopyBrowserFuncs(browserFuncs);
  pluginFuncs->size = static_cast<uint16_t>(15 * sizeof(void*));  // up to and including setvalue
  FillCommonHandlers(pluginFuncs);
  pluginFuncs->event = nullptr;
  return NPP_Initialize();
}

#endif

NP_EXPORT(NPError) NP_Shutdown() { return NPERR_NO_ERROR; }

#if !defined(_WIN32)

NP_EXPORT(const char*) NP_GetMIMEDescription() { return NPP_GetMIMEDescription(); }

// Browsers ask for the name and the description while they scan their plug-in
// folders, before any instance exists, and some drop a plug-in that cannot
// answer; both texts belong to the library, not to an instance.
NP_EXPORT(NPError) NP_GetValue(void* future, NPPVariable variable, void* value) {
  if (future == nullptr && value != nullptr) {
    if (variable == NPPVpluginNameString) {
      *static_cast<const char**>(value) = CPlugin::GetNameString();
      return NPERR_NO_ERROR;
    }
    if (variable == NPPVpluginDescriptionString) {
      *static_cast<const char**>(value) = CPlugin::GetPluginDescriptionString();
      return NPERR_NO_ERROR;
    }
  }
  return NPP_GetValue(static_cast<NPP>(future), variable, value);
}

#endif
