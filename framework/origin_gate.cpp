#include "framework/origin_gate.h"

#include "framework/log.h"
#include "framework/plugin.h"

bool OriginAllowsCall(NPP npp) {
  // Root objects are made only for a living instance, through its CPlugin.
  const CPlugin* plugin = static_cast<const CPlugin*>(npp->pdata);
  if (plugin != nullptr && plugin->originVerdict().allowed) return true;
  __exc(npp, "Origin %s may not use this plug-in",
        plugin != nullptr ? plugin->originVerdict().origin.c_str() : "unknown");
  return false;
}
