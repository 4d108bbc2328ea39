// Every call into the browser goes through NPNFuncs, the process-wide copy of
// the browser's function table made by NP_Initialize.
#pragma once

#include "npapi/npapi.h"

extern NPNetscapeFuncs NPNFuncs;

// Copies the browser's table as the plug-ins use it: the slots up to
// setexception, without the two obsolete Java slots, then the ways back to
// the page's thread (the asynchronous call, the timers), and never more than
// the browser's own table holds.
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
bool NPN_InvokeDefault(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount,
                       NPVariant* result);

// The one browser call that any thread may make: it queues `func` to run on
// the page's thread. False when the browser offers no such call (some set the
// slot null), so the caller needs another way.
bool NPN_PluginThreadAsyncCall(NPP instance, void (*func)(void*), void* userData);
// Page-thread timers; an id of 0 means the browser gave no timer.
uint32_t NPN_ScheduleTimer(NPP instance, uint32_t interval, NPBool repeat, NPTimerFunc timerFunc);
void NPN_UnscheduleTimer(NPP instance, uint32_t timerID);
