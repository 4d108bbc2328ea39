// The root objects' check before every method: a page that the allowed
// origins refuse keeps the object and its members, but no call does anything.
#pragma once

#include "npapi/npapi.h"

// False, with "Origin %s may not use this plug-in" raised in script, when the
// instance's page is refused.
bool OriginAllowsCall(NPP npp);
