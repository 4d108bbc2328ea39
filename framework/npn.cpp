#include "framework/npn.h"

#include <cstring>

NPNetscapeFuncs NPNFuncs;

namespace {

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
}

// The wrappers answer "failed" for a slot that the browser did not offer,
// rather than jumping through a null pointer.

NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value) {
  return NPNFuncs.getvalue ? NPNFuncs.getvalue(instance, variable, value) : NPERR_GENERIC_ERROR;
}

NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value) {
  return NPNFuncs.setvalue ? NPNFuncs.setvalue(instance, variable, value) : NPERR_GENERIC_ERROR;
}

void* NPN_MemAlloc(uint32_t size) { return NPNFuncs.memalloc ? NPNFuncs.memalloc(size) : nullptr; }

void NPN_MemFree(void* ptr) {
  if (NPNFuncs.memfree) NPNFuncs.memfree(ptr);
}

NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name) {
  return NPNFuncs.getstringidentifier ? NPNFuncs.getstringidentifier(name) : nullptr;
}

NPObject* NPN_CreateObject(NPP npp, NPClass* aClass) {
  return NPNFuncs.createobject ? NPNFuncs.createobject(npp, aClass) : nullptr;
}

NPObject* NPN_RetainObject(NPObject* obj) {
  return NPNFuncs.retainobject ? NPNFuncs.retainobject(obj) : obj;
}

void NPN_ReleaseObject(NPObject* obj) {
  if (NPNFuncs.releaseobject) NPNFuncs.releaseobject(obj);
}

bool NPN_HasProperty(NPP npp, NPObject* obj, NPIdentifier name) {
  return NPNFuncs.hasproperty && NPNFuncs.hasproperty(npp, obj, name);
}

bool NPN_GetProperty(NPP npp, NPObject* obj, NPIdentifier name, NPVariant* result) {
  return NPNFuncs.getproperty && NPNFuncs.getproperty(npp, obj, name, result);
}

void NPN_ReleaseVariantValue(NPVariant* variant) {
  if (NPNFuncs.releasevariantvalue) NPNFuncs.releasevariantvalue(variant);
}

void NPN_SetException(NPObject* obj, const NPUTF8* message) {
  if (NPNFuncs.setexception) NPNFuncs.setexception(obj, message);
}
