// The plug-in API as the browser sees it: basic types, the scripting types,
// the two function tables and the constants this project uses. Written from
// the published layout tables; the static_asserts at the end pin the offsets
// that a mismatch would silently break.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// On 32-bit x86 a __stdcall function pops its own arguments, so an entry point declared without it
// would leave the caller's stack unbalanced. The function pointers in the two tables do not carry
// it and keep the compiler's default convention.
#define NP_EXPORT_CALL __stdcall
#else
#define NP_EXPORT_CALL
#endif

extern "C" {

// Not the same type as the `bool` that the scripting calls return. Both are asserted to be one
// byte, but an NPBool may hold a value other than 0 and 1, so test it for non-zero rather than
// compare it with 1.
typedef unsigned char NPBool;
typedef int16_t NPError;
typedef int16_t NPReason;
typedef char* NPMIMEType;
typedef char NPUTF8;
// An opaque handle handed out by the browser. Equal names give equal handles, so identifiers are
// compared as pointers; the text or number behind one is had only through utf8fromidentifier or
// intfromidentifier.
typedef void* NPIdentifier;

// One of these stands for each plug-in instance. The browser owns the structure and passes its
// address as the first argument of the instance calls, so pdata is where the plug-in finds its own
// state again.
typedef struct _NPP {
  void* pdata;  // the plug-in's
  void* ndata;  // the browser's
} NPP_t;
typedef NPP_t* NPP;

// ---- scripting types --------------------------------------------------------

typedef struct _NPString {
  // No terminating zero is promised: read exactly UTF8Length bytes and do not treat this as a C
  // string. The length counts bytes, not characters, so "é" has length 2.
  const NPUTF8* UTF8Characters;
  uint32_t UTF8Length;
} NPString;

// The fixed underlying type makes the tag four bytes and lets it hold a number that no enumerator
// names, so a switch over it still needs a way out for unknown values.
typedef enum : int {
  NPVariantType_Void = 0,
  NPVariantType_Null = 1,
  NPVariantType_Bool = 2,
  NPVariantType_Int32 = 3,
  NPVariantType_Double = 4,
  NPVariantType_String = 5,
  NPVariantType_Object = 6
} NPVariantType;

// Declared ahead because the types refer to each other in a ring: a variant points to an object,
// an object to its class, and the class to functions that take variants.
struct NPObject;

typedef struct _NPVariant {
  NPVariantType type;
  // Only the member that `type` names may be read. Void and Null use none of them, and a boolean
  // fills just the first byte, leaving the rest without meaning.
  union {
    bool boolValue;
    // A number from a script may arrive as Int32 or as Double, even when it is whole, so code that
    // expects a number has to accept both tags.
    int32_t intValue;
    double doubleValue;
    // Characters returned to the browser in a result must come from its memalloc, since
    // releasevariantvalue frees them with the browser's allocator. A literal or memory from `new`
    // would corrupt the heap there.
    NPString stringValue;
    NPObject* objectValue;
  } value;
} NPVariant;

struct NPClass;

// The header that every scriptable object starts with. An object with state of its own places
// these fields first, so that the NPObject pointer the browser holds can be cast back to the
// larger type.
struct NPObject {
  NPClass* _class;
  // Changed through retainobject and releaseobject, not by hand: the release that brings it to
  // zero is what leads to the class's deallocate.
  uint32_t referenceCount;
};

typedef NPObject* (*NPAllocateFunctionPtr)(NPP npp, NPClass* aClass);
typedef void (*NPDeallocateFunctionPtr)(NPObject* npobj);
// Tells the object that its instance is going away while scripts may still hold references. The
// memory stays until deallocate, but the object must no longer use the instance.
typedef void (*NPInvalidateFunctionPtr)(NPObject* npobj);
typedef bool (*NPHasMethodFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool (*NPInvokeFunctionPtr)(NPObject* npobj, NPIdentifier name, const NPVariant* args,
                                    uint32_t argCount, NPVariant* result);
typedef bool (*NPInvokeDefaultFunctionPtr)(NPObject* npobj, const NPVariant* args,
                                           uint32_t argCount, NPVariant* result);
typedef bool (*NPHasPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool (*NPGetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, NPVariant* result);
typedef bool (*NPSetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name,
                                         const NPVariant* value);
typedef bool (*NPRemovePropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
// The array handed back through `value` must come from memalloc, because the caller frees it with
// memfree once it has read `count` identifiers.
typedef bool (*NPEnumerationFunctionPtr)(NPObject* npobj, NPIdentifier** value, uint32_t* count);
typedef bool (*NPConstructFunctionPtr)(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                                       NPVariant* result);

struct NPClass {
  // Four bytes, padded to pointer size on 64-bit systems, so that the structure is 13 pointers
  // long: this one and the 12 functions below.
  uint32_t structVersion;
  NPAllocateFunctionPtr allocate;
  NPDeallocateFunctionPtr deallocate;
  NPInvalidateFunctionPtr invalidate;
  NPHasMethodFunctionPtr hasMethod;
  NPInvokeFunctionPtr invoke;
  NPInvokeDefaultFunctionPtr invokeDefault;
  NPHasPropertyFunctionPtr hasProperty;
  NPGetPropertyFunctionPtr getProperty;
  NPSetPropertyFunctionPtr setProperty;
  NPRemovePropertyFunctionPtr removeProperty;
  NPEnumerationFunctionPtr enumerate;
  NPConstructFunctionPtr construct;
};

enum {
  // The version tells the browser how far it may read the class: 2 reaches enumerate, 3 reaches
  // construct as well. A class that claims 3 must therefore have its last slot set, to a function
  // or to null.
  NP_CLASS_STRUCT_VERSION_ENUM = 2,
  NP_CLASS_STRUCT_VERSION_CTOR = 3,
  NP_CLASS_STRUCT_VERSION = NP_CLASS_STRUCT_VERSION_CTOR
};

// ---- structures the handlers receive ----------------------------------------

typedef struct _NPRect {
  uint16_t top;
  uint16_t left;
  uint16_t bottom;
  uint16_t right;
} NPRect;

typedef enum { NPWindowTypeWindow = 1, NPWindowTypeDrawable = 2 } NPWindowType;

typedef struct _NPWindow {
  void* window;
  int32_t x;
  int32_t y;
  uint32_t width;
  uint32_t height;
  NPRect clipRect;
#if !defined(_WIN32) && !defined(__APPLE__)
  // Present only where the platform's browsers pass it. It moves `type` on: at 32 bits from offset
  // 28 to 32, so a wrong condition here would make part of a pointer pass for the window type.
  void* ws_info;
#endif
  NPWindowType type;
} NPWindow;

typedef struct _NPStream {
  void* pdata;
  void* ndata;
  const char* url;
  // The expected length in bytes, or 0 when the browser does not know it; a 0 does not mean an
  // empty stream.
  uint32_t end;
  uint32_t lastmodified;
  void* notifyData;
  const char* headers;
} NPStream;

typedef struct _NPByteRange {
  int32_t offset;
  uint32_t length;
  struct _NPByteRange* next;
} NPByteRange;

typedef struct _NPSavedData {
  int32_t len;
  void* buf;
} NPSavedData;

// Opaque here: neither plug-in prints, draws or handles events.
typedef struct _NPPrint NPPrint;
typedef void* NPRegion;

// ---- constants --------------------------------------------------------------

constexpr NPError NPERR_NO_ERROR = 0;
constexpr NPError NPERR_GENERIC_ERROR = 1;
constexpr NPError NPERR_INVALID_INSTANCE_ERROR = 2;
constexpr NPError NPERR_INVALID_FUNCTABLE_ERROR = 3;
constexpr NPError NPERR_MODULE_LOAD_FAILED_ERROR = 4;
constexpr NPError NPERR_OUT_OF_MEMORY_ERROR = 5;
constexpr NPError NPERR_INVALID_PLUGIN_ERROR = 6;
constexpr NPError NPERR_INVALID_PLUGIN_DIR_ERROR = 7;
constexpr NPError NPERR_INCOMPATIBLE_VERSION_ERROR = 8;
constexpr NPError NPERR_INVALID_PARAM = 9;
constexpr NPError NPERR_INVALID_URL = 10;
constexpr NPError NPERR_FILE_NOT_FOUND = 11;
constexpr NPError NPERR_NO_DATA = 12;
constexpr NPError NPERR_STREAM_NOT_SEEKABLE = 13;

// The mode that newp receives as its uint16_t argument: embedded in a page, or filling the window.
enum { NP_EMBED = 1, NP_FULL = 2 };
// The answers newstream can store through its uint16_t pointer to choose how the data is
// delivered.
enum { NP_NORMAL = 1, NP_SEEK = 2, NP_ASFILE = 3, NP_ASFILEONLY = 4 };

// A fixed underlying type: browsers pass values that no enumerator names.
typedef enum : int {
  // The variable decides what the void* of getvalue or setvalue points to, and the compiler checks
  // nothing: the name strings are written as const char*, the scriptable object as NPObject*.
  // Writing the wrong width overwrites the caller's memory.
  NPPVpluginNameString = 1,
  NPPVpluginDescriptionString = 2,
  NPPVpluginWindowBool = 3,
  NPPVpluginTransparentBool = 4,
  NPPVpluginKeepLibraryInMemory = 13,
  NPPVpluginNeedsXEmbed = 14,
  NPPVpluginScriptableNPObject = 15,
  NPPVformValue = 16,
  NPPVpluginDrawingModel = 1000,
  NPPVpluginEventModel = 1001
} NPPVariable;

typedef enum : int {
  NPNVxDisplay = 1,
  NPNVxtAppContext = 2,
  NPNVnetscapeWindow = 3,
  NPNVjavascriptEnabledBool = 4,
  NPNVSupportsXEmbedBool = 14,
  // The browser returns this object, like the element object below, already retained, so the
  // caller owes one releaseobject.
  NPNVWindowNPObject = 15,
  NPNVPluginElementNPObject = 16,
  NPNVSupportsWindowless = 17,
  NPNVprivateModeBool = 18,
  NPNVdocumentOrigin = 22
} NPNVariable;

enum { NPDrawingModelCoreGraphics = 1 };
enum { NPEventModelCocoa = 1 };

// ---- browser -> plug-in table ----------------------------------------------

typedef NPError (*NPN_GetURLProcPtr)(NPP, const char*, const char*);
typedef NPError (*NPN_PostURLProcPtr)(NPP, const char*, const char*, uint32_t, const char*, NPBool);
typedef NPError (*NPN_RequestReadProcPtr)(NPStream*, NPByteRange*);
typedef NPError (*NPN_NewStreamProcPtr)(NPP, NPMIMEType, const char*, NPStream**);
typedef int32_t (*NPN_WriteProcPtr)(NPP, NPStream*, int32_t, void*);
typedef NPError (*NPN_DestroyStreamProcPtr)(NPP, NPStream*, NPReason);
typedef void (*NPN_StatusProcPtr)(NPP, const char*);
typedef const char* (*NPN_UserAgentProcPtr)(NPP);
// The size is 32 bits wide even on 64-bit systems. A larger size_t would be cut silently: 4 GiB
// plus 16 would ask for 16 bytes, so check the range before the call.
typedef void* (*NPN_MemAllocProcPtr)(uint32_t);
typedef void (*NPN_MemFreeProcPtr)(void*);
typedef uint32_t (*NPN_MemFlushProcPtr)(uint32_t);
typedef void (*NPN_ReloadPluginsProcPtr)(NPBool);
typedef void* (*NPN_GetJavaEnvProcPtr)(void);
typedef void* (*NPN_GetJavaPeerProcPtr)(NPP);
typedef NPError (*NPN_GetURLNotifyProcPtr)(NPP, const char*, const char*, void*);
typedef NPError (*NPN_PostURLNotifyProcPtr)(NPP, const char*, const char*, uint32_t, const char*,
                                            NPBool, void*);
typedef NPError (*NPN_GetValueProcPtr)(NPP, NPNVariable, void*);
typedef NPError (*NPN_SetValueProcPtr)(NPP, NPPVariable, void*);
typedef void (*NPN_InvalidateRectProcPtr)(NPP, NPRect*);
typedef void (*NPN_InvalidateRegionProcPtr)(NPP, NPRegion);
typedef void (*NPN_ForceRedrawProcPtr)(NPP);
typedef NPIdentifier (*NPN_GetStringIdentifierProcPtr)(const NPUTF8*);
typedef void (*NPN_GetStringIdentifiersProcPtr)(const NPUTF8**, int32_t, NPIdentifier*);
typedef NPIdentifier (*NPN_GetIntIdentifierProcPtr)(int32_t);
typedef bool (*NPN_IdentifierIsStringProcPtr)(NPIdentifier);
typedef NPUTF8* (*NPN_UTF8FromIdentifierProcPtr)(NPIdentifier);
typedef int32_t (*NPN_IntFromIdentifierProcPtr)(NPIdentifier);
typedef NPObject* (*NPN_CreateObjectProcPtr)(NPP, NPClass*);
typedef NPObject* (*NPN_RetainObjectProcPtr)(NPObject*);
typedef void (*NPN_ReleaseObjectProcPtr)(NPObject*);
typedef bool (*NPN_InvokeProcPtr)(NPP, NPObject*, NPIdentifier, const NPVariant*, uint32_t,
                                  NPVariant*);
typedef bool (*NPN_InvokeDefaultProcPtr)(NPP, NPObject*, const NPVariant*, uint32_t, NPVariant*);
typedef bool (*NPN_EvaluateProcPtr)(NPP, NPObject*, NPString*, NPVariant*);
typedef bool (*NPN_GetPropertyProcPtr)(NPP, NPObject*, NPIdentifier, NPVariant*);
typedef bool (*NPN_SetPropertyProcPtr)(NPP, NPObject*, NPIdentifier, const NPVariant*);
typedef bool (*NPN_RemovePropertyProcPtr)(NPP, NPObject*, NPIdentifier);
typedef bool (*NPN_HasPropertyProcPtr)(NPP, NPObject*, NPIdentifier);
typedef bool (*NPN_HasMethodProcPtr)(NPP, NPObject*, NPIdentifier);
typedef void (*NPN_ReleaseVariantValueProcPtr)(NPVariant*);
typedef void (*NPN_SetExceptionProcPtr)(NPObject*, const NPUTF8*);
typedef void (*NPN_PushPopupsEnabledStateProcPtr)(NPP, NPBool);
typedef void (*NPN_PopPopupsEnabledStateProcPtr)(NPP);
typedef bool (*NPN_EnumerateProcPtr)(NPP, NPObject*, NPIdentifier**, uint32_t*);
// The way back from a worker thread: the browser runs the function later on its own thread with
// the given pointer. The other browser calls belong on that thread.
typedef void (*NPN_PluginThreadAsyncCallProcPtr)(NPP, void (*)(void*), void*);
typedef bool (*NPN_ConstructProcPtr)(NPP, NPObject*, const NPVariant*, uint32_t, NPVariant*);
typedef void (*NPTimerFunc)(NPP, uint32_t timerID);
typedef uint32_t (*NPN_ScheduleTimerProcPtr)(NPP, uint32_t interval, NPBool repeat, NPTimerFunc);
typedef void (*NPN_UnscheduleTimerProcPtr)(NPP, uint32_t timerID);

typedef struct _NPNetscapeFuncs {
  // Set by the browser, whose table may be shorter than this structure. A slot exists only if its
  // end lies within `size`: construct starts at byte 360 on 64-bit systems, so it may be read only
  // from a size of 368 upward (184 at 32 bits).
  uint16_t size;
  uint16_t version;
  NPN_GetURLProcPtr geturl;
  NPN_PostURLProcPtr posturl;
  NPN_RequestReadProcPtr requestread;
  NPN_NewStreamProcPtr newstream;
  NPN_WriteProcPtr write;
  NPN_DestroyStreamProcPtr destroystream;
  NPN_StatusProcPtr status;
  NPN_UserAgentProcPtr uagent;
  NPN_MemAllocProcPtr memalloc;
  NPN_MemFreeProcPtr memfree;
  NPN_MemFlushProcPtr memflush;
  NPN_ReloadPluginsProcPtr reloadplugins;
  NPN_GetJavaEnvProcPtr getJavaEnv;
  NPN_GetJavaPeerProcPtr getJavaPeer;
  NPN_GetURLNotifyProcPtr geturlnotify;
  NPN_PostURLNotifyProcPtr posturlnotify;
  NPN_GetValueProcPtr getvalue;
  NPN_SetValueProcPtr setvalue;
  NPN_InvalidateRectProcPtr invalidaterect;
  NPN_InvalidateRegionProcPtr invalidateregion;
  NPN_ForceRedrawProcPtr forceredraw;
  NPN_GetStringIdentifierProcPtr getstringidentifier;
  NPN_GetStringIdentifiersProcPtr getstringidentifiers;
  NPN_GetIntIdentifierProcPtr getintidentifier;
  NPN_IdentifierIsStringProcPtr identifierisstring;
  NPN_UTF8FromIdentifierProcPtr utf8fromidentifier;
  NPN_IntFromIdentifierProcPtr intfromidentifier;
  NPN_CreateObjectProcPtr createobject;
  NPN_RetainObjectProcPtr retainobject;
  NPN_ReleaseObjectProcPtr releaseobject;
  NPN_InvokeProcPtr invoke;
  NPN_InvokeDefaultProcPtr invokeDefault;
  NPN_EvaluateProcPtr evaluate;
  NPN_GetPropertyProcPtr getproperty;
  NPN_SetPropertyProcPtr setproperty;
  NPN_RemovePropertyProcPtr removeproperty;
  NPN_HasPropertyProcPtr hasproperty;
  NPN_HasMethodProcPtr hasmethod;
  NPN_ReleaseVariantValueProcPtr releasevariantvalue;
  NPN_SetExceptionProcPtr setexception;
  NPN_PushPopupsEnabledStateProcPtr pushpopupsenabledstate;
  NPN_PopPopupsEnabledStateProcPtr poppopupsenabledstate;
  NPN_EnumerateProcPtr enumerate;
  NPN_PluginThreadAsyncCallProcPtr pluginthreadasynccall;
  NPN_ConstructProcPtr construct;
  // Slots that no code here calls keep their places untyped; the browser's
  // table is only ever read up to its own size.
  void* getvalueforurl;
  void* setvalueforurl;
  void* getauthenticationinfo;
  NPN_ScheduleTimerProcPtr scheduletimer;
  NPN_UnscheduleTimerProcPtr unscheduletimer;
  // Slots 50 to 57, reserving room beyond the timers so that a longer browser table can be copied
  // in part without moving a named slot.
  void* laterSlots[8];
} NPNetscapeFuncs;

// ---- plug-in -> browser table ----------------------------------------------

typedef NPError (*NPP_NewProcPtr)(NPMIMEType, NPP, uint16_t, int16_t, char**, char**, NPSavedData*);
typedef NPError (*NPP_DestroyProcPtr)(NPP, NPSavedData**);
typedef NPError (*NPP_SetWindowProcPtr)(NPP, NPWindow*);
typedef NPError (*NPP_NewStreamProcPtr)(NPP, NPMIMEType, NPStream*, NPBool, uint16_t*);
typedef NPError (*NPP_DestroyStreamProcPtr)(NPP, NPStream*, NPReason);
typedef void (*NPP_StreamAsFileProcPtr)(NPP, NPStream*, const char*);
typedef int32_t (*NPP_WriteReadyProcPtr)(NPP, NPStream*);
// Returns the number of bytes taken, which may be fewer than offered; a negative answer makes the
// browser end the stream.
typedef int32_t (*NPP_WriteProcPtr)(NPP, NPStream*, int32_t, int32_t, void*);
typedef void (*NPP_PrintProcPtr)(NPP, NPPrint*);
typedef int16_t (*NPP_HandleEventProcPtr)(NPP, void*);
typedef void (*NPP_URLNotifyProcPtr)(NPP, const char*, NPReason, void*);
typedef NPError (*NPP_GetValueProcPtr)(NPP, NPPVariable, void*);
typedef NPError (*NPP_SetValueProcPtr)(NPP, NPNVariable, void*);

typedef struct _NPPluginFuncs {
  // The room the browser offers, checked against kPluginFuncsMinSize. The slots from gotfocus on
  // lie past that minimum and may be written only when this size covers them.
  uint16_t size;
  uint16_t version;
  NPP_NewProcPtr newp;
  NPP_DestroyProcPtr destroy;
  NPP_SetWindowProcPtr setwindow;
  NPP_NewStreamProcPtr newstream;
  NPP_DestroyStreamProcPtr destroystream;
  NPP_StreamAsFileProcPtr asfile;
  NPP_WriteReadyProcPtr writeready;
  NPP_WriteProcPtr write;
  NPP_PrintProcPtr print;
  NPP_HandleEventProcPtr event;
  NPP_URLNotifyProcPtr urlnotify;
  // Keeps slot 11 occupied; without it getvalue and setvalue would each move one pointer forward
  // and the browser would call the wrong function.
  void* javaClass;
  NPP_GetValueProcPtr getvalue;
  NPP_SetValueProcPtr setvalue;
  void* gotfocus;
  void* lostfocus;
  void* urlredirectnotify;
  void* clearsitedata;
  void* getsiteswithdata;
  void* didComposite;
} NPPluginFuncs;

// ---- library entry points ---------------------------------------------------

typedef NPError(NP_EXPORT_CALL* NP_GetEntryPointsFunc)(NPPluginFuncs*);
typedef NPError(NP_EXPORT_CALL* NP_ShutdownFunc)(void);
#if defined(_WIN32) || defined(__APPLE__) || defined(CORVANE_MACOS_ENTRY)
// CORVANE_MACOS_ENTRY selects this form of the entry points on another system too. It leaves
// NPWindow alone, which goes by the platform macros only, so ws_info stays there in such a build.
#define CORVANE_ENTRY_GETENTRYPOINTS 1  // NP_GetEntryPoints fills the plug-in table
typedef NPError(NP_EXPORT_CALL* NP_InitializeFunc)(NPNetscapeFuncs*);
#else
// With this form one call brings both tables: the browser's to read and the plug-in's to fill.
typedef NPError(NP_EXPORT_CALL* NP_InitializeFunc)(NPNetscapeFuncs*, NPPluginFuncs*);
#endif
typedef const char* (*NP_GetMIMEDescriptionFunc)(void);
typedef NPError (*NP_GetValueFunc)(void*, NPPVariable, void*);

}  // extern "C"

// ---- layout checks ----------------------------------------------------------

namespace npapi_layout {
constexpr size_t P = sizeof(void*);
// The first P covers `size` and `version` with their padding. At 64 bits slot(12) is 8 + 8 * 12 =
// 104; at 32 bits it is 4 + 4 * 12 = 52.
constexpr size_t slot(size_t i) { return P + P * i; }  // both tables: 2+2 bytes, padded to P
}  // namespace npapi_layout

static_assert(sizeof(NPBool) == 1 && sizeof(bool) == 1, "1-byte booleans");
static_assert(sizeof(NPError) == 2, "NPError is 16 bits");
static_assert(sizeof(NPString) == 2 * npapi_layout::P, "NPString");
static_assert(sizeof(NPObject) == 2 * npapi_layout::P, "NPObject");
#if defined(_WIN32) || defined(__LP64__) || defined(_WIN64)
// Checked only where a double inside a structure is aligned to 8. Other 32-bit systems may align
// it to 4, which puts the value at offset 4, so the numbers here would not hold for them.
static_assert(offsetof(NPVariant, value) == 8, "NPVariant value sits after the 8-aligned type");
// After the 8 bytes up to the value, the union takes 8 at 32 bits (the double) and 16 at 64 bits
// (NPString's pointer and padded length).
static_assert(sizeof(NPVariant) == (npapi_layout::P == 4 ? 16 : 24), "NPVariant");
#endif
static_assert(sizeof(NPClass) == 13 * npapi_layout::P, "NPClass has 13 slots");
static_assert(offsetof(NPClass, construct) == 12 * npapi_layout::P, "NPClass order");
static_assert(offsetof(NPNetscapeFuncs, geturl) == npapi_layout::slot(0), "browser table start");
static_assert(offsetof(NPNetscapeFuncs, getJavaEnv) == npapi_layout::slot(12), "java slots kept");
static_assert(offsetof(NPNetscapeFuncs, getstringidentifier) == npapi_layout::slot(21), "ids");
static_assert(offsetof(NPNetscapeFuncs, setexception) == npapi_layout::slot(39), "setexception");
static_assert(offsetof(NPNetscapeFuncs, construct) == npapi_layout::slot(44), "construct");
static_assert(offsetof(NPNetscapeFuncs, pluginthreadasynccall) == npapi_layout::slot(43), "async");
static_assert(offsetof(NPNetscapeFuncs, scheduletimer) == npapi_layout::slot(48), "timers");
static_assert(offsetof(NPNetscapeFuncs, unscheduletimer) == npapi_layout::slot(49), "timers");
// With the header the table is 59 pointers long: 236 bytes at 32 bits, 472 at 64. This is the size
// of our structure, not what a browser has to offer.
static_assert(sizeof(NPNetscapeFuncs) == npapi_layout::slot(58), "browser table: 58 slots");
static_assert(offsetof(NPPluginFuncs, newp) == npapi_layout::slot(0), "plug-in table start");
static_assert(offsetof(NPPluginFuncs, javaClass) == npapi_layout::slot(11), "javaClass");
// setvalue is slot 13, so at 64 bits it starts at 8 + 8 * 13 = 112 and ends at 120, the value
// kPluginFuncsMinSize takes.
static_assert(offsetof(NPPluginFuncs, setvalue) + npapi_layout::P == 15 * npapi_layout::P,
              "plug-in table up to setvalue: 60 / 120 bytes");
static_assert(sizeof(NPPluginFuncs) == 21 * npapi_layout::P, "plug-in table: 20 slots");
static_assert(sizeof(NPP_t) == 2 * npapi_layout::P, "NPP_t");
#if defined(_WIN32) || defined(__APPLE__)
static_assert(sizeof(NPWindow) == (npapi_layout::P == 4 ? 32 : 40), "NPWindow without ws_info");
#else
// At 64 bits the fields end at byte 44 and are padded to 48 for the pointers' alignment; without
// ws_info they end at 36 and are padded to 40.
static_assert(sizeof(NPWindow) == (npapi_layout::P == 4 ? 36 : 48), "NPWindow with ws_info");
#endif
static_assert(sizeof(NPStream) == (npapi_layout::P == 4 ? 28 : 48), "NPStream");

// The size of the plug-in table up to and including setvalue: what a browser
// must offer at least before we may fill it.
constexpr uint16_t kPluginFuncsMinSize =
    static_cast<uint16_t>(offsetof(NPPluginFuncs, setvalue) + sizeof(void*));
