#include "framework/npn.h"

#include <cstring>

#include "framework/instance_life.h"

NPNetscapeFuncs NPNFuncs;

namespace {

// The asynchronous call came with this minor version; an older browser may
// leave anything in that place.
constexpr uint16_t kMinorWithAsyncCall = 19;

// A browser table shorter than ours ends before `slot`; reading on would read
// past the browser's memory.
template <typename Slot>
void CopySlot(const NPNetscapeFuncs* browser, Slot NPNetscapeFuncs::*slot) {
  const size_t end = reinterpret_cast<const char*>(&(browser->*slot)) -
                     reinterpret_cast<const char*>(browser) + sizeof(Slot);
  NPNFuncs.*slot = end <= browser->size ? browser->*slot : nullptr;
}

}  // namespace

void CopyBrowserFuncs(const NPNetscapeFuncs* b) {
  std::memset(&NPNFuncs, 0, sizeof NPNFuncs);
  NPNFuncs.size = b->size;
  NPNFuncs.version = b->version;
  CopySlot(b, &NPNetscapeFuncs::geturl);
  CopySlot(b, &NPNetscapeFuncs::posturl);
  CopySlot(b, &NPNetscapeFuncs::requestread);
  CopySlot(b, &NPNetscapeFuncs::newstream);
  CopySlot(b, &NPNetscapeFuncs::write);
  CopySlot(b, &NPNetscapeFuncs::destroystream);
  CopySlot(b, &NPNetscapeFuncs::status);
  CopySlot(b, &NPNetscapeFuncs::uagent);
  CopySlot(b, &NPNetscapeFuncs::memalloc);
  CopySlot(b, &NPNetscapeFuncs::memfree);
  CopySlot(b, &NPNetscapeFuncs::memflush);
  CopySlot(b, &NPNetscapeFuncs::reloadplugins);
  // getJavaEnv and getJavaPeer stay null: nothing here may call them.
  CopySlot(b, &NPNetscapeFuncs::geturlnotify);
  CopySlot(b, &NPNetscapeFuncs::posturlnotify);
  CopySlot(b, &NPNetscapeFuncs::getvalue);
  CopySlot(b, &NPNetscapeFuncs::setvalue);
  CopySlot(b, &NPNetscapeFuncs::invalidaterect);
  CopySlot(b, &NPNetscapeFuncs::invalidateregion);
  CopySlot(b, &NPNetscapeFuncs::forceredraw);
  CopySlot(b, &NPNetscapeFuncs::getstringidentifier);
  CopySlot(b, &NPNetscapeFuncs::getstringidentifiers);
  CopySlot(b, &NPNetscapeFuncs::getintidentifier);
  CopySlot(b, &NPNetscapeFuncs::identifierisstring);
  CopySlot(b, &NPNetscapeFuncs::utf8fromidentifier);
  CopySlot(b, &NPNetscapeFuncs::intfromidentifier);
  CopySlot(b, &NPNetscapeFuncs::createobject);
  CopySlot(b, &NPNetscapeFuncs::retainobject);
  CopySlot(b, &NPNetscapeFuncs::releaseobject);
  CopySlot(b, &NPNetscapeFuncs::invoke);
  CopySlot(b, &NPNetscapeFuncs::invokeDefault);
  CopySlot(b, &NPNetscapeFuncs::evaluate);
  CopySlot(b, &NPNetscapeFuncs::getproperty);
  CopySlot(b, &NPNetscapeFuncs::setproperty);
  CopySlot(b, &NPNetscapeFuncs::removeproperty);
  CopySlot(b, &NPNetscapeFuncs::hasproperty);
  CopySlot(b, &NPNetscapeFuncs::hasmethod);
  CopySlot(b, &NPNetscapeFuncs::releasevariantvalue);
  CopySlot(b, &NPNetscapeFuncs::setexception);
  if ((b->version & 0xFF) >= kMinorWithAsyncCall)
    CopySlot(b, &NPNetscapeFuncs::pluginthreadasynccall);
  CopySlot(b, &NPNetscapeFuncs::scheduletimer);
  CopySlot(b, &NPNetscapeFuncs::unscheduletimer);
}

// The wrappers answer "failed" for a slot that the browser did not offer,
// rather than jumping through a null pointer. They also answer "failed"
// without calling the browser once the instance of the running callback has
// ended: its NPP, and the window its exceptions would go to, are gone. A call
// that can run script can end the instance itself, so those wrappers look
// again afterwards and hand back nothing the caller would go on with. Only
// returning references and values stays possible: the browser owns those,
// not the instance.

NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value) {
  if (!CallerInstanceAlive() || !NPNFuncs.getvalue) return NPERR_GENERIC_ERROR;
  const NPError err = NPNFuncs.getvalue(instance, variable, value);
  if (err == NPERR_NO_ERROR && !CallerInstanceAlive()) {
    if (variable == NPNVWindowNPObject) {
      NPObject** window = static_cast<NPObject**>(value);
      if (*window != nullptr) NPN_ReleaseObject(*window);
      *window = nullptr;
    }
    return NPERR_GENERIC_ERROR;
  }
  return err;
}

NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value) {
  if (!CallerInstanceAlive() || !NPNFuncs.setvalue) return NPERR_GENERIC_ERROR;
  return NPNFuncs.setvalue(instance, variable, value);
}

void* NPN_MemAlloc(uint32_t size) {
  if (!CallerInstanceAlive() || !NPNFuncs.memalloc) return nullptr;
  return NPNFuncs.memalloc(size);
}

void NPN_MemFree(void* ptr) {
  if (NPNFuncs.memfree) NPNFuncs.memfree(ptr);
}

NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name) {
  return NPNFuncs.getstringidentifier ? NPNFuncs.getstringidentifier(name) : nullptr;
}

NPObject* NPN_CreateObject(NPP npp, NPClass* aClass) {
  if (!CallerInstanceAlive() || !NPNFuncs.createobject) return nullptr;
  return NPNFuncs.createobject(npp, aClass);
}

NPObject* NPN_RetainObject(NPObject* obj) {
  return NPNFuncs.retainobject ? NPNFuncs.retainobject(obj) : obj;
}

void NPN_ReleaseObject(NPObject* obj) {
  if (NPNFuncs.releaseobject) NPNFuncs.releaseobject(obj);
}

bool NPN_HasProperty(NPP npp, NPObject* obj, NPIdentifier name) {
  if (!CallerInstanceAlive() || !NPNFuncs.hasproperty) return false;
  return NPNFuncs.hasproperty(npp, obj, name) && CallerInstanceAlive();
}

bool NPN_GetProperty(NPP npp, NPObject* obj, NPIdentifier name, NPVariant* result) {
  if (!CallerInstanceAlive() || !NPNFuncs.getproperty) return false;
  if (!NPNFuncs.getproperty(npp, obj, name, result)) return false;
  if (CallerInstanceAlive()) return true;
  NPN_ReleaseVariantValue(result);
  return false;
}

void NPN_ReleaseVariantValue(NPVariant* variant) {
  if (NPNFuncs.releasevariantvalue) NPNFuncs.releasevariantvalue(variant);
}

void NPN_SetException(NPObject* obj, const NPUTF8* message) {
  if (CallerInstanceAlive() && NPNFuncs.setexception) NPNFuncs.setexception(obj, message);
}

bool NPN_InvokeDefault(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount,
                       NPVariant* result) {
  if (!CallerInstanceAlive() || !NPNFuncs.invokeDefault) return false;
  if (!NPNFuncs.invokeDefault(npp, obj, args, argCount, result)) return false;
  if (CallerInstanceAlive()) return true;
  NPN_ReleaseVariantValue(result);
  return false;
}

// Made off the page's thread, where no callback of an instance runs: the
// caller alone knows that the instance still lives.
bool NPN_PluginThreadAsyncCall(NPP instance, void (*func)(void*), void* userData) {
  if (!NPNFuncs.pluginthreadasynccall) return false;
  NPNFuncs.pluginthreadasynccall(instance, func, userData);
  return true;
}

uint32_t NPN_ScheduleTimer(NPP instance, uint32_t interval, NPBool repeat, NPTimerFunc timerFunc) {
  if (!CallerInstanceAlive() || !NPNFuncs.scheduletimer) return 0;
  return NPNFuncs.scheduletimer(instance, interval, repeat, timerFunc);
}

// Also while the instance ends: a timer left behind would fire into it.
void NPN_UnscheduleTimer(NPP instance, uint32_t timerID) {
  if (NPNFuncs.unscheduletimer) NPNFuncs.unscheduletimer(instance, timerID);
}
