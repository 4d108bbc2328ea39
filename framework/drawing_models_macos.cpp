#include <cstdint>

#include "framework/drawing_models.h"
#include "framework/npn.h"

// The macOS browsers draw nothing for us without a declared model; the
// values travel in the pointer argument, and the answers do not matter.
void DeclareDrawingModels(NPP instance) {
  NPN_SetValue(instance, NPPVpluginDrawingModel,
               reinterpret_cast<void*>(static_cast<intptr_t>(NPDrawingModelCoreGraphics)));
  NPN_SetValue(instance, NPPVpluginEventModel,
               reinterpret_cast<void*>(static_cast<intptr_t>(NPEventModelCocoa)));
}
