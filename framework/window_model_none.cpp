#include "framework/window_model.h"

// The Windows and Linux browsers need no declaration beyond windowlessness,
// which every instance makes when it starts.
void DeclareWindowModel(NPP) {}
