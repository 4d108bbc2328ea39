// The instance's window object, through which script exceptions are raised
// and the page's settings are read.
#pragma once

#include "npapi/npapi.h"

// The instance's window with one reference for the caller (release it when
// not null), or the browser's error.
NPError RequestWindowObject(NPP npp, NPObject** window);

// The same for a caller that cannot go on without the browser's answer: its
// error is recorded ("Failed to get window object, error =  <n>") and gives
// false. A window of null with no error gives true.
bool RequestWindowObjectOrLog(NPP npp, NPObject** window);
