#include <cstdint>

#include "framework/npn.h"
#include "framework/window_model.h"

// The macOS browsers draw nothing for us without a declared model; the
// values travel in the pointer argument, and the answers do not matter.
void DeclareWindowModel(NPP instance) {
  NPN_SetValue(instance, NPPVpluginDrawingModel,
               reinterpret_cast<void*>(static_cast<intptr_t>(NPDrawingModelCoreGraphics)));
  NPN_SetValue(instance, NPPVpluginEventModel,
               reinterpret_cast<void*>(static_cast<intptr_t>(NPEventModelCocoa)));
}
