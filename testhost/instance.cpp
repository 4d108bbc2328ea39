/*
 * Runs one plug-in instance from creation through NPP_Destroy, telling the host of both ends so
 * that browser calls made for it can be checked.
 */
#include "testhost/instance.h"

#include "testhost/host.h"

namespace testhost {

Instance::Instance(PluginLibrary& library, const char* mimeType) : m_library(library) {
  Host::get().instanceStarted(&m_npp);
  m_newError = m_library.funcs().newp(const_cast<char*>(mimeType), &m_npp, NP_EMBED, 0, nullptr,
                                      nullptr, nullptr);
  m_alive = m_newError == NPERR_NO_ERROR;
}

Instance::~Instance() { destroy(); }

NPError Instance::destroy() {
  if (!m_alive) return NPERR_NO_ERROR;
  // Cleared first, so the destructor cannot destroy it a second time.
  m_alive = false;
  const NPError err = m_library.funcs().destroy(&m_npp, nullptr);
  // Told after the handler returns, since the plug-in may still call the browser for this instance
  // while it is being destroyed.
  Host::get().instanceEnded(&m_npp);
  return err;
}

Value Instance::scriptable() {
  NPObject* object = nullptr;
  if (m_library.funcs().getvalue(&m_npp, NPPVpluginScriptableNPObject, &object) != NPERR_NO_ERROR ||
      object == nullptr) {
    return Value();
  }
  NPVariant v;
  v.type = NPVariantType_Object;
  v.value.objectValue = object;
  return Value::Adopt(v);
}

}  // namespace testhost
