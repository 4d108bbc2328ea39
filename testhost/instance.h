// One embedded element of the plug-in's type, driven through the handler table.
#pragma once

#include "testhost/plugin_library.h"
#include "testhost/value.h"

namespace testhost {

class Instance {
 public:
  // NPP_New with the given MIME type; see newError() for its answer.
  Instance(PluginLibrary& library, const char* mimeType);
  ~Instance();  // NPP_Destroy unless destroy() ran

  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  NPError newError() const { return m_newError; }
  NPP npp() { return &m_npp; }
  NPError destroy();

  // NPP_GetValue(NPPVpluginScriptableNPObject): the browser's request for the
  // root object; the reference it gets is the Value's.
  Value scriptable();

 private:
  PluginLibrary& m_library;
  NPP_t m_npp{};
  NPError m_newError;
  bool m_alive;
};

}  // namespace testhost
