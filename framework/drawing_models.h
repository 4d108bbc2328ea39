// What a new instance declares about drawing and events, by the browser
// family the build's entry style serves.
#pragma once

#include "npapi/npapi.h"

void DeclareDrawingModels(NPP instance);
