// Every call into the browser goes through NPNFuncs, the process-wide copy of
// the browser's function table made by NP_Initialize.
#pragma once

#include "npapi/npapi.h"

extern NPNetscapeFuncs NPNFuncs;

// Copies the browser's table as the plug-ins use it: the slots up to
// setexception, without the two obsolete Java slots, and never more than the
// browser's own table holds.
void CopyBrowserFuncs(const NPNetscapeFuncs* browser);

NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value);
NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value);
void* NPN_MemAlloc(uint32_t size);
void NPN_MemFree(void* ptr);
NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name);
NPObject* NPN_CreateObject(NPP npp, NPClass* aClass);
NPObject* NPN_RetainObject(NPObject* obj);
void NPN_ReleaseObject(NPObject* obj);
bool NPN_HasProperty(NPP npp, NPObject* obj, NPIdentifier name);
bool NPN_GetProperty(NPP npp, NPObject* obj, NPIdentifier name, NPVariant* result);
void NPN_ReleaseVariantValue(NPVariant* variant);
void NPN_SetException(NPObject* obj, const NPUTF8* message);
