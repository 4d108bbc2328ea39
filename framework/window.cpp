#include "framework/window.h"

#include "framework/npn.h"

NPError RequestWindowObject(NPP npp, NPObject** window) {
  *window = nullptr;
  return NPN_GetValue(npp, NPNVWindowNPObject, window);
}
