// The instance's window object, through which script exceptions are raised
// and the page's settings are read.
#pragma once

#include "npapi/npapi.h"

// The instance's window with one reference for the caller (release it when
// not null), or the browser's error.
NPError RequestWindowObject(NPP npp, NPObject** window);
