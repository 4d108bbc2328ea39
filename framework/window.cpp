/*
 * Asks the browser for an instance's window object, clearing the caller's pointer first so that it
 * goes in with a defined value.
 */
#include "framework/window.h"

#include "framework/log.h"
#include "framework/npn.h"

NPError RequestWindowObject(NPP npp, NPObject** window) {
  *window = nullptr;
  return NPN_GetValue(npp, NPNVWindowNPObject, window);
}

bool RequestWindowObjectOrLog(NPP npp, NPObject** window) {
  const NPError error = RequestWindowObject(npp, window);
  if (error == NPERR_NO_ERROR) return true;
  __logerr("Failed to get window object, error =  %d", error);
  return false;
}
