// What tells the two plug-ins apart to the browser. Each plug-in defines these
// once, next to its root object.
#pragma once

#include "npapi/npapi.h"

struct PluginIdentity {
  const char* mimeDescription;  // null for a plug-in that is never built for Linux or macOS
  const char* name;
  const char* description;
};

extern const PluginIdentity kPluginIdentity;

// The root object's class record (its class is the plug-in's ScriptablePluginObject).
extern NPClass sScriptablePluginObject_NPClass;
