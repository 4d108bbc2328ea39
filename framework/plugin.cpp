/*
 * Holds the state of one plug-in instance, from the origin verdict taken at construction to the
 * root object, which is made on demand and released on destruction.
 */
#include "framework/plugin.h"

#include "framework/npn.h"
#include "framework/plugin_identity.h"

CPlugin::CPlugin(NPP instance) : m_instance(instance) {
  // Neither plug-in draws: asking for no window is all the browser needs.
  NPN_SetValue(m_instance, NPPVpluginWindowBool, nullptr);
  m_originVerdict = DecideOrigin(m_instance);
}

CPlugin::~CPlugin() {
  if (m_rootObject != nullptr) NPN_ReleaseObject(m_rootObject);
}

bool CPlugin::init(NPWindow* window) {
  // A null window is refused and leaves the earlier state as it was.
  if (window == nullptr) return false;
  m_window = window;
  m_initialized = true;
  return true;
}

void CPlugin::shut() { m_initialized = false; }

int16_t CPlugin::handleEvent(void*) { return 0; }

NPObject* CPlugin::GetScriptableObject() {
  if (m_rootObject == nullptr) {
    m_rootObject = NPN_CreateObject(m_instance, &sScriptablePluginObject_NPClass);
    if (m_rootObject == nullptr) return nullptr;
  }
  // The member keeps the creation reference and each caller gets one more, so a caller's release
  // can't end the object while the instance holds it.
  return NPN_RetainObject(m_rootObject);
}

const char* CPlugin::GetMIMEDescription() { return kPluginIdentity.mimeDescription; }
const char* CPlugin::GetNameString() { return kPluginIdentity.name; }
const char* CPlugin::GetPluginDescriptionString() { return kPluginIdentity.description; }
