#include "framework/properties.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"

namespace {

// Reads one property; a refused read, or a value of another type than the
// reader expects, raises the script exception and throws.
NPVariant ReadProperty(NPP npp, NPObject* object, const char* name, NPVariantType expected) {
  NPVariant value;
  value.type = NPVariantType_Void;
  const bool ok = NPN_GetProperty(npp, object, NPN_GetStringIdentifier(name), &value);
  if (ok && value.type == expected) return value;
  if (ok) NPN_ReleaseVariantValue(&value);
  __exc(npp, "Could not get property %s", name);
  throw PropertyReadError(std::string("Could not get properity ") + name);
}

}  // namespace

std::string get_str_property(NPP npp, NPObject* object, const char* name) {
  NPVariant value = ReadProperty(npp, object, name, NPVariantType_String);
  // The browser's block goes back also when the copy finds no memory.
  struct Release {
    NPVariant& value;
    ~Release() { NPN_ReleaseVariantValue(&value); }
  } release{value};
  return StringValue(value);
}

bool get_bool_property(NPP npp, NPObject* object, const char* name) {
  NPVariant value = ReadProperty(npp, object, name, NPVariantType_Bool);
  const bool copy = value.value.boolValue;
  NPN_ReleaseVariantValue(&value);
  return copy;
}

bool RefusePropertyWithoutMemory(NPP npp) {
  __exc(npp, "NodeObject::GetProperty: Can not allocate memory");
  return false;
}
