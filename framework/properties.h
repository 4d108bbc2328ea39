// Reading properties of browser-side objects (node objects as script sees
// them), through the browser exactly as script would.
#pragma once

#include <stdexcept>
#include <string>

#include "npapi/npapi.h"

// A failed read raises "Could not get property <name>" in script and throws
// this, with the text "Could not get properity <name>"; the operation's guard
// catches it.
class PropertyReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string get_str_property(NPP npp, NPObject* object, const char* name);
bool get_bool_property(NPP npp, NPObject* object, const char* name);

// A property whose value the browser gives no memory for: raises
// "NodeObject::GetProperty: Can not allocate memory" (the one text of both
// plug-ins) and gives false for the property read to answer.
bool RefusePropertyWithoutMemory(NPP npp);
