#include "framework/drawing_models.h"

// The Windows and Linux browsers need no declaration beyond windowlessness,
// which every instance makes when it starts.
void DeclareDrawingModels(NPP) {}
