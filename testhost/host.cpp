/*
 * Plays the browser's side of NPAPI for a plug-in under test. The table of C functions leads to
 * one process-wide Host, which books the blocks, objects, timers and queued calls it hands out and
 * records misuse as faults instead of stopping. Functions that can be refused pass through
 * shouldFail, whose counters drive both single planned failures and the sweep over successive
 * calls. Queued calls and timers run only while a test pumps them. A per-thread depth tells
 * browser work from plug-in work, and the state shared between threads sits behind one recursive
 * lock, which is let go before plug-in callbacks run.
 */
#include "testhost/host.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

namespace testhost {

namespace {

// What an NPIdentifier points to. Host::identifier makes one per name, so two equal names give the
// same pointer and identifiers can be compared by address.
struct Identifier {
  std::string name;
};

// A script object that lives on the browser's side: a bag of properties.
struct HostObject : NPObject {
  std::map<std::string, Value> properties;
};

// Fills in neither class nor reference count; Host::createObject sets both after this returns. The
// matching deallocate has to cast back to the same type, because NPObject has no virtual
// destructor that would find the properties.
NPObject* HostAllocate(NPP, NPClass*) { return new HostObject(); }
void HostDeallocate(NPObject* o) { delete static_cast<HostObject*>(o); }
HostObject* AsHost(NPObject* o) { return static_cast<HostObject*>(o); }

// No host object has named methods. A page function is called by reading it as a property and then
// invoking the object itself, which only HostFunctionCall answers.
bool HostHasMethod(NPObject*, NPIdentifier) { return false; }
bool HostInvoke(NPObject*, NPIdentifier, const NPVariant*, uint32_t, NPVariant*) { return false; }
bool HostInvokeDefault(NPObject*, const NPVariant*, uint32_t, NPVariant*) { return false; }

bool HostHasProperty(NPObject* o, NPIdentifier name) {
  return AsHost(o)->properties.count(Host::get().identifierName(name)) != 0;
}

// Succeeds for any name, so a caller that must tell a missing property from an undefined one has
// to ask HostHasProperty.
bool HostGetProperty(NPObject* o, NPIdentifier name, NPVariant* result) {
  auto& props = AsHost(o)->properties;
  auto it = props.find(Host::get().identifierName(name));
  // Script reads a missing property as undefined.
  *result = it == props.end() ? Value().copyOut() : it->second.copyOut();
  return true;
}

bool HostSetProperty(NPObject* o, NPIdentifier name, const NPVariant* value) {
  AsHost(o)->properties[Host::get().identifierName(name)] = Value::Copy(*value);
  return true;
}

bool HostRemoveProperty(NPObject* o, NPIdentifier name) {
  return AsHost(o)->properties.erase(Host::get().identifierName(name)) != 0;
}

NPClass gHostClass = {NP_CLASS_STRUCT_VERSION,
                      HostAllocate,
                      HostDeallocate,
                      nullptr,
                      HostHasMethod,
                      HostInvoke,
                      HostInvokeDefault,
                      HostHasProperty,
                      HostGetProperty,
                      HostSetProperty,
                      HostRemoveProperty,
                      nullptr,
                      nullptr};

// A script function of the page.
struct HostFunction : HostObject {
  std::function<void(const std::vector<Value>&)> body;
};

// Functions need their own allocate and deallocate pair: the pair of HostObject would create an
// object without a body and delete through the wrong type.
NPObject* HostFunctionAllocate(NPP, NPClass*) { return new HostFunction(); }
void HostFunctionDeallocate(NPObject* o) { delete static_cast<HostFunction*>(o); }

// The body gives no answer, so the result is set to void before it runs and the page's function
// counts as called successfully once it returns.
bool HostFunctionCall(NPObject* o, const NPVariant* args, uint32_t count, NPVariant* result) {
  std::vector<Value> copies;
  for (uint32_t i = 0; i < count; ++i) copies.push_back(Value::Copy(args[i]));
  result->type = NPVariantType_Void;
  static_cast<HostFunction*>(o)->body(copies);
  return true;
}

NPClass gHostFunctionClass = {NP_CLASS_STRUCT_VERSION,
                              HostFunctionAllocate,
                              HostFunctionDeallocate,
                              nullptr,
                              HostHasMethod,
                              HostInvoke,
                              HostFunctionCall,
                              HostHasProperty,
                              HostGetProperty,
                              HostSetProperty,
                              HostRemoveProperty,
                              nullptr,
                              nullptr};

// Tells by the address of the class table whether an object's slots are browser code. A further
// host class has to be added here, or IntoPlugin would count its slots as the plug-in's work.
bool IsHostClass(const NPClass* c) { return c == &gHostClass || c == &gHostFunctionClass; }

// Uses the steady clock, so a change of the system time neither fires timers early nor stretches
// the deadline in pump.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How deep this thread is inside the browser's functions that the plug-in
// called: what runs there is the browser's work, not the plug-in's.
thread_local int t_browserDepth = 0;

// Turns a function known at compile time into another plain function of the same signature that
// counts the depth around it. Since nothing is captured, the address of call fits into the C
// table.
template <auto F>
struct InBrowser;

template <typename R, typename... A, R (*F)(A...)>
struct InBrowser<F> {
  static R call(A... a) {
    // The destructor lowers the depth after F has returned, which works for void functions and for
    // those with an answer alike.
    struct Depth {
      Depth() { ++t_browserDepth; }
      ~Depth() { --t_browserDepth; }
    } depth;
    return F(a...);
  }
};

// A plug-in callback that a browser function runs (allocate, deallocate, a
// slot of a plug-in object): what happens inside is the plug-in's work again.
template <typename F>
auto IntoPlugin(const NPObject* object, F call) {
  // Puts back the saved depth rather than adding one. Example: NPN_Invoke raises the depth to 1,
  // the plug-in's slot runs at 0, a nested NPN_MemAlloc goes to 1 and back to 0, and on leaving
  // the slot the depth is 1 again for the rest of NPN_Invoke.
  struct Leave {
    int saved;
    ~Leave() { t_browserDepth = saved; }
  } leave{t_browserDepth};
  // A null object stands for one still being allocated by the plug-in. The class is read before
  // the call, because a deallocate slot leaves no object to look at afterwards.
  if (object == nullptr || !IsHostClass(object->_class)) t_browserDepth = 0;
  return call();
}

}  // namespace

// Speaks for the calling thread only, and is false inside a plug-in slot even when a browser
// function further up the stack called that slot.
bool InBrowserFunction() { return t_browserDepth > 0; }

// The C functions of the table; each forwards to the one Host.
struct HostTable {
  // The check for an ended instance comes before the planned refusal, so a late call is recorded
  // even when it is refused.
  static void* MemAlloc(uint32_t size) {
    Host::get().checkNotAfterEnd("NPN_MemAlloc");
    if (Host::get().shouldFail(Fn::memalloc)) return nullptr;
    return Host::get().alloc(size);
  }
  static void MemFree(void* ptr) { Host::get().free(ptr); }

  static NPError GetValue(NPP instance, NPNVariable variable, void* value) {
    Host& h = Host::get();
    h.checkInstance(instance, "NPN_GetValue");
    if (h.shouldFail(Fn::getvalue)) return NPERR_GENERIC_ERROR;
    switch (variable) {
      // The caller gets a reference of its own and has to release it, while the Host keeps the one
      // from its constructor.
      case NPNVWindowNPObject:
        *static_cast<NPObject**>(value) = h.retain(h.window());
        return NPERR_NO_ERROR;
      case NPNVSupportsWindowless:
        *static_cast<NPBool*>(value) = 1;
        return NPERR_NO_ERROR;
      case NPNVdocumentOrigin:
        return h.documentOrigin(static_cast<char**>(value));
      default:
        return NPERR_GENERIC_ERROR;
    }
  }

  static NPError SetValue(NPP instance, NPPVariable variable, void* value) {
    Host& h = Host::get();
    h.checkInstance(instance, "NPN_SetValue");
    std::lock_guard<std::recursive_mutex> g(h.m_lock);
    // Recorded before the refusal is decided, so tests also see the attempts that failed.
    h.setValueCalls.push_back({instance, variable, value});
    if (h.shouldFail(Fn::setvalue)) return NPERR_GENERIC_ERROR;
    return NPERR_NO_ERROR;
  }

  static NPIdentifier GetStringIdentifier(const NPUTF8* name) {
    // The name goes along so that shouldFail can tell whether the refused identifier belongs to
    // one of the page's settings.
    if (Host::get().shouldFail(Fn::getstringidentifier, nullptr, name)) return nullptr;
    return Host::get().identifier(name ? name : "");
  }
  static void GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* out) {
    // Each name counts as a failable call of its own, so one entry can come back null while its
    // neighbours are filled.
    for (int32_t i = 0; i < count; ++i) out[i] = GetStringIdentifier(names[i]);
  }
  static bool IdentifierIsString(NPIdentifier) { return true; }
  static NPUTF8* UTF8FromIdentifier(NPIdentifier id) {
    const std::string name = Host::get().identifierName(id);
    // Takes the block from alloc and not from MemAlloc, so this neither counts as a failable call
    // nor can be refused. The block is still on the books and has to come back through
    // NPN_MemFree; the extra byte holds the terminating zero.
    char* block = static_cast<char*>(Host::get().alloc(static_cast<uint32_t>(name.size() + 1)));
    std::memcpy(block, name.c_str(), name.size() + 1);
    return block;
  }

  static NPObject* CreateObject(NPP npp, NPClass* aClass) {
    Host::get().checkInstance(npp, "NPN_CreateObject");
    if (Host::get().shouldFail(Fn::createobject)) return nullptr;
    return Host::get().createObject(npp, aClass);
  }
  static NPObject* RetainObject(NPObject* o) { return Host::get().retain(o); }
  static void ReleaseObject(NPObject* o) { Host::get().release(o); }

  static bool Invoke(NPP npp, NPObject* o, NPIdentifier name, const NPVariant* args, uint32_t count,
                     NPVariant* result) {
    Host::get().checkInstance(npp, "NPN_Invoke");
    return o && o->_class && o->_class->invoke &&
           IntoPlugin(o, [&] { return o->_class->invoke(o, name, args, count, result); });
  }
  static bool InvokeDefault(NPP npp, NPObject* o, const NPVariant* args, uint32_t count,
                            NPVariant* result) {
    Host::get().checkInstance(npp, "NPN_InvokeDefault");
    // Counted before the object is looked at, so a call on a null object also uses up a number in
    // the sweep.
    if (Host::get().shouldFail(Fn::invokedefault, o)) return false;
    return o && o->_class && o->_class->invokeDefault &&
           IntoPlugin(o, [&] { return o->_class->invokeDefault(o, args, count, result); });
  }
  static bool GetProperty(NPP npp, NPObject* o, NPIdentifier name, NPVariant* result) {
    Host::get().checkInstance(npp, "NPN_GetProperty");
    if (Host::get().shouldFail(Fn::getproperty, o)) return false;
    // Has to follow shouldFail, which advances the count that runDueActions compares with. A
    // refused call returns earlier and does not run its action.
    Host::get().runDueActions(Fn::getproperty);
    if (!o || !o->_class || !o->_class->getProperty) return false;
    // Gives the result a valid type before the slot runs, in case the slot fails without writing
    // to it.
    result->type = NPVariantType_Void;
    return IntoPlugin(o, [&] { return o->_class->getProperty(o, name, result); });
  }
  static bool SetProperty(NPP npp, NPObject* o, NPIdentifier name, const NPVariant* value) {
    Host::get().checkInstance(npp, "NPN_SetProperty");
    return o && o->_class && o->_class->setProperty &&
           IntoPlugin(o, [&] { return o->_class->setProperty(o, name, value); });
  }
  static bool RemoveProperty(NPP npp, NPObject* o, NPIdentifier name) {
    Host::get().checkInstance(npp, "NPN_RemoveProperty");
    return o && o->_class && o->_class->removeProperty &&
           IntoPlugin(o, [&] { return o->_class->removeProperty(o, name); });
  }
  static bool HasProperty(NPP npp, NPObject* o, NPIdentifier name) {
    Host::get().checkInstance(npp, "NPN_HasProperty");
    if (Host::get().shouldFail(Fn::hasproperty, o)) return false;
    Host::get().runDueActions(Fn::hasproperty);
    return o && o->_class && o->_class->hasProperty &&
           IntoPlugin(o, [&] { return o->_class->hasProperty(o, name); });
  }
  static bool HasMethod(NPP npp, NPObject* o, NPIdentifier name) {
    Host::get().checkInstance(npp, "NPN_HasMethod");
    return o && o->_class && o->_class->hasMethod &&
           IntoPlugin(o, [&] { return o->_class->hasMethod(o, name); });
  }
  // Strings go back as blocks and objects as references, so a string that did not come from alloc
  // is recorded as a fault. Setting the variant to void makes a second release of the same variant
  // do nothing.
  static void ReleaseVariantValue(NPVariant* v) {
    if (v->type == NPVariantType_String) {
      Host::get().free(const_cast<NPUTF8*>(v->value.stringValue.UTF8Characters));
    } else if (v->type == NPVariantType_Object) {
      Host::get().release(v->value.objectValue);
    }
    v->type = NPVariantType_Void;
    std::memset(&v->value, 0, sizeof v->value);
  }
  static void PluginThreadAsyncCall(NPP instance, void (*func)(void*), void* userData) {
    Host::get().queueAsyncCall(instance, func, userData);
  }
  static uint32_t ScheduleTimer(NPP instance, uint32_t interval, NPBool repeat, NPTimerFunc func) {
    Host& h = Host::get();
    h.checkInstance(instance, "NPN_ScheduleTimer");
    // Zero means that no timer was made; runOneDueTimer relies on the same meaning, so no real
    // timer may have the id 0.
    if (h.shouldFail(Fn::scheduletimer)) return 0;
    return h.scheduleTimer(instance, interval, repeat != 0, func);
  }
  static void UnscheduleTimer(NPP instance, uint32_t id) {
    Host::get().unscheduleTimer(instance, id);
  }
  static void SetException(NPObject* o, const NPUTF8* message) {
    Host& h = Host::get();
    h.checkNotAfterEnd("NPN_SetException");
    std::lock_guard<std::recursive_mutex> g(h.m_lock);
    // A dead object is recorded as a fault, yet the text is kept as well, so takeExceptions still
    // shows what the plug-in wanted to say. A null message becomes an empty text.
    if (!h.isLive(o)) h.fault("NPN_SetException on an object that is not alive");
    h.m_exceptions.push_back(message ? message : "");
  }
};

// The names appear in the sweep's messages and also in the keys by which it recognises repeats, so
// two functions must not share one.
const char* FnName(Fn fn) {
  switch (fn) {
    case Fn::memalloc:
      return "NPN_MemAlloc";
    case Fn::getvalue:
      return "NPN_GetValue";
    case Fn::setvalue:
      return "NPN_SetValue";
    case Fn::createobject:
      return "NPN_CreateObject";
    case Fn::getproperty:
      return "NPN_GetProperty";
    case Fn::hasproperty:
      return "NPN_HasProperty";
    case Fn::getstringidentifier:
      return "NPN_GetStringIdentifier";
    case Fn::invokedefault:
      return "NPN_InvokeDefault";
    case Fn::scheduletimer:
      return "NPN_ScheduleTimer";
  }
  return "?";
}

Host& Host::get() {
  static Host* host = new Host();  // never destroyed: plug-in objects may outlive tests
  return *host;
}

// Runs while Host::get is still initialising its static, so nothing here may call Host::get. That
// is why the property is written straight into the map and not through HostSetProperty, which
// would enter get again.
Host::Host() {
  m_window = createObject(nullptr, &gHostClass);
  m_localStorage = createObject(nullptr, &gHostClass);
  // The window's property holds the creation reference.
  AsHost(m_window)->properties["localStorage"] = Value::TakeReference(m_localStorage);
}

NPNetscapeFuncs Host::table() const {
  NPNetscapeFuncs t;
  // Functions that are not filled in below stay null.
  std::memset(&t, 0, sizeof t);
  t.size = sizeof t;
  t.version = 27;
  t.memalloc = InBrowser<HostTable::MemAlloc>::call;
  t.memfree = InBrowser<HostTable::MemFree>::call;
  t.getvalue = InBrowser<HostTable::GetValue>::call;
  t.setvalue = InBrowser<HostTable::SetValue>::call;
  t.getstringidentifier = InBrowser<HostTable::GetStringIdentifier>::call;
  t.getstringidentifiers = InBrowser<HostTable::GetStringIdentifiers>::call;
  t.identifierisstring = InBrowser<HostTable::IdentifierIsString>::call;
  t.utf8fromidentifier = InBrowser<HostTable::UTF8FromIdentifier>::call;
  t.createobject = InBrowser<HostTable::CreateObject>::call;
  t.retainobject = InBrowser<HostTable::RetainObject>::call;
  t.releaseobject = InBrowser<HostTable::ReleaseObject>::call;
  t.invoke = InBrowser<HostTable::Invoke>::call;
  t.invokeDefault = InBrowser<HostTable::InvokeDefault>::call;
  t.getproperty = InBrowser<HostTable::GetProperty>::call;
  t.setproperty = InBrowser<HostTable::SetProperty>::call;
  t.removeproperty = InBrowser<HostTable::RemoveProperty>::call;
  t.hasproperty = InBrowser<HostTable::HasProperty>::call;
  t.hasmethod = InBrowser<HostTable::HasMethod>::call;
  t.releasevariantvalue = InBrowser<HostTable::ReleaseVariantValue>::call;
  t.setexception = InBrowser<HostTable::SetException>::call;
  t.pluginthreadasynccall = InBrowser<HostTable::PluginThreadAsyncCall>::call;
  t.scheduletimer = InBrowser<HostTable::ScheduleTimer>::call;
  t.unscheduletimer = InBrowser<HostTable::UnscheduleTimer>::call;
  return t;
}

size_t Host::liveBlocks() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_blocks.size();
}

void* Host::alloc(uint32_t size) {
  // malloc(0) may return null, which the plug-in would take for a refused allocation, so an empty
  // request gets one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_blocks[block] = size;
  return block;
}

void Host::free(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // Only a block that was on the books reaches std::free. A foreign or already freed one is
  // recorded and left alone, so the test can go on and report it.
  if (m_blocks.erase(block) == 0) {
    fault("NPN_MemFree of a block the browser did not hand out (or freed twice)");
    return;
  }
  std::free(block);
}

size_t Host::liveObjects() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_objects.size() - 2;  // the window and its localStorage live for good
}

// Looks up the address without reading through it, so it can be asked about an object whose memory
// is already gone.
bool Host::isLive(NPObject* object) const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_objects.count(object) != 0;
}

NPObject* Host::createObject(NPP npp, NPClass* aClass) {
  NPObject* o = nullptr;
  // Without an allocate slot the object is a bare NPObject from malloc; release hands such an
  // object to std::free when its class has no deallocate slot either.
  if (aClass == &gHostClass || aClass == nullptr || aClass->allocate == nullptr) {
    o = aClass && aClass->allocate ? aClass->allocate(npp, aClass)
                                   : static_cast<NPObject*>(std::malloc(sizeof(NPObject)));
  } else {
    o = IntoPlugin(nullptr, [&] { return aClass->allocate(npp, aClass); });
  }
  // Nothing has been booked at this point, so a failed allocation leaves the count of live objects
  // as it was.
  if (o == nullptr) return nullptr;
  o->_class = aClass;
  o->referenceCount = 1;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_objects.insert(o);
  return o;
}

NPObject* Host::retain(NPObject* object) {
  if (object == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (!isLive(object)) {
    // The count is not touched, as the memory behind a dead object may be gone; the pointer is
    // handed back unchanged.
    fault("NPN_RetainObject on an object that is not alive");
    return object;
  }
  ++object->referenceCount;
  return object;
}

// The last reference strikes the object off under the lock and deallocates it outside, since the
// plug-in's deallocate may call the browser again. With a count of 2 the first release leaves 1
// and returns, the second reaches 0 and deallocates, and a third finds the object gone and records
// a fault.
void Host::release(NPObject* object) {
  if (object == nullptr) return;
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!isLive(object)) {
      fault("NPN_ReleaseObject on an object that is not alive (released once too often)");
      return;
    }
    if (--object->referenceCount != 0) return;
    m_objects.erase(object);
  }
  if (object->_class && object->_class->deallocate) {
    IntoPlugin(object, [&] { object->_class->deallocate(object); });
  } else {
    std::free(object);
  }
}

// The caller owns the one reference the new object starts with and has to release it or pass it
// on.
NPObject* Host::makeObject(const std::map<std::string, Value>& properties) {
  NPObject* o = createObject(nullptr, &gHostClass);
  AsHost(o)->properties = properties;
  return o;
}

NPObject* Host::makeFunction(std::function<void(const std::vector<Value>&)> body) {
  NPObject* o = createObject(nullptr, &gHostFunctionClass);
  static_cast<HostFunction*>(o)->body = std::move(body);
  return o;
}

void Host::queueAsyncCall(NPP instance, void (*func)(void*), void* userData) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // Counts calls for ended instances too, although these are dropped below. asyncCalls gives this
  // running total, queuedAsyncCalls only what still waits.
  ++m_asyncCallCount;
  if (m_endedInstances.count(instance) != 0) {
    fault("NPN_PluginThreadAsyncCall for an instance that has ended");
    return;
  }
  m_asyncCalls.push_back({instance, func, userData});
}

uint32_t Host::scheduleTimer(NPP instance, uint32_t interval, bool repeat, NPTimerFunc func) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  const uint32_t id = m_nextTimer++;
  m_timers[id] = Timer{instance, interval, repeat, func, NowMs() + interval};
  return id;
}

void Host::unscheduleTimer(NPP instance, uint32_t id) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  const auto found = m_timers.find(id);
  // A timer of another instance stays scheduled. A timer that does not repeat leaves the map
  // before its callback runs, so unscheduling it from there or later is recorded as a fault.
  if (found == m_timers.end() || found->second.instance != instance) {
    fault("NPN_UnscheduleTimer of a timer the instance does not have");
    return;
  }
  m_timers.erase(found);
}

size_t Host::scheduledTimers() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_timers.size();
}

size_t Host::queuedAsyncCalls() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_asyncCalls.size();
}

int Host::asyncCalls() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_asyncCallCount;
}

// Each queued call and each timer runs as a fresh turn of the event loop,
// outside the lock: the plug-in calls the browser from there.
bool Host::runOneAsyncCall() {
  AsyncCall call;
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (m_asyncCalls.empty()) return false;
    call = m_asyncCalls.front();
    // Taken off the queue before it runs, so a call that pumps again does not meet itself.
    m_asyncCalls.erase(m_asyncCalls.begin());
  }
  startCall();
  call.func(call.userData);
  return true;
}

bool Host::runOneDueTimer() {
  NPP instance = nullptr;
  uint32_t id = 0;
  NPTimerFunc func = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const long long now = NowMs();
    // Takes the first due timer in the map's order, not the one that has waited longest, and runs
    // at most one per call.
    for (auto& [timerId, timer] : m_timers) {
      if (timer.due > now) continue;
      id = timerId;
      instance = timer.instance;
      func = timer.func;
      if (timer.repeat) {
        // Counts from now and not from the missed time, so late ticks are not made up: with an
        // interval of 10, a timer due at 100 but run at 135 is next due at 145.
        timer.due = now + timer.interval;
      } else {
        // The id, instance and function were copied above because the entry goes away here; the
        // loop has to stop after this, as its iterator is no longer valid.
        m_timers.erase(timerId);
      }
      break;
    }
  }
  if (id == 0) return false;
  startCall();
  func(instance, id);
  return true;
}

// Asks the condition after each piece of work, and prefers queued calls to timers. The deadline is
// looked at only when nothing is ready, so a timeout of 0 still runs what is waiting, and a busy
// queue can carry on past the deadline.
bool Host::pump(const std::function<bool()>& until, unsigned timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    while (runOneAsyncCall() || runOneDueTimer()) {
      if (until()) return true;
    }
    if (until()) return true;
    if (NowMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The object must be one of the host's own, as the cast is not checked; a plug-in object has no
// such map.
void Host::setProperty(NPObject* hostObject, const std::string& name, const Value& value) {
  AsHost(hostObject)->properties[name] = value;
}

// Adds no reference; a caller that keeps the pointer or gives it away has to retain it, as
// GetValue does.
NPObject* Host::window() { return m_window; }
NPObject* Host::localStorage() { return m_localStorage; }

// Without a value the plug-in's question for the origin fails with a generic error.
void Host::answerDocumentOrigin(const std::optional<std::string>& origin) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_documentOrigin = origin;
}

void Host::forgetPage() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  auto& windowProperties = AsHost(m_window)->properties;
  for (auto it = windowProperties.begin(); it != windowProperties.end();) {
    // The window's property holds the only reference the Host has to localStorage. Erasing it
    // could destroy the object while m_localStorage still points there, and liveObjects counts on
    // both objects being present. What is stored in it is kept here; reset clears that separately.
    it = it->first == "localStorage" ? std::next(it) : windowProperties.erase(it);
  }
  m_documentOrigin.reset();
}

NPError Host::documentOrigin(char** value) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (!m_documentOrigin) return NPERR_GENERIC_ERROR;
  char* block = static_cast<char*>(alloc(static_cast<uint32_t>(m_documentOrigin->size() + 1)));
  std::memcpy(block, m_documentOrigin->c_str(), m_documentOrigin->size() + 1);
  *value = block;
  return NPERR_NO_ERROR;
}

std::vector<std::string> Host::takeExceptions() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  std::vector<std::string> taken;
  taken.swap(m_exceptions);
  return taken;
}

// Only records, so the faulty call carries on. Callers often hold the lock already, which works
// because it is recursive.
void Host::fault(const std::string& what) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_faults.push_back(what);
}

// Counts n from the calls made so far, starting at 1: after three calls, n = 2 refuses the fifth.
// Several failures may be pending for one function.
void Host::failNth(Fn fn, int n) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_failAt[fn].push_back(m_calls[fn] + n);
}

// Leaves the sweep's fault armed; clearSweptFault takes care of that one.
void Host::clearFailures() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_failAt.clear();
  m_actionsAt.clear();
}

void Host::clearSweptFault() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // Zero disarms the sweep, because shouldFail raises the count before comparing. Whether the
  // fault fired and whether it hit page settings must be read before this, as both answers depend
  // on m_anyFired.
  m_failAnyAt = 0;
  m_anyFired = false;
}

void Host::failNthOfAny(int n) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // Counts over all failable functions together: after 40 calls, n = 3 refuses the 43rd, whichever
  // function that is.
  m_failAnyAt = m_anyCalls + n;
  m_anyFired = false;
}

bool Host::sweptFaultFired() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_anyFired;
}

Fn Host::sweptFunction() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_anyFunction;
}

int Host::failableCalls() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_anyCalls;
}

void Host::restartFailableLog() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_anyLog.clear();
  m_anyLogKept = true;
  // Numbers keep running across restarts, so the start is remembered to turn a call's number into
  // a place in the log.
  m_anyLogStart = m_anyCalls;
}

Fn Host::failableCall(int number) const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // With a log started after 40 calls, number 43 is at index 2. Numbers from before the restart or
  // beyond the last call make at throw.
  return m_anyLog.at(static_cast<size_t>(number - m_anyLogStart - 1));
}

bool Host::sweptFaultOnPageSettings() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_anyFired && m_anyOnSettings;
}

// The one place where failable calls are counted, both per function and overall, so a table
// function must ask exactly once per call or the numbers in the sweep's plan shift. The sweep's
// fault is decided first and returns before the failures set by failNth are looked at.
bool Host::shouldFail(Fn fn, NPObject* target, const char* identifier) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  const int call = ++m_calls[fn];
  if (m_anyLogKept) m_anyLog.push_back(fn);
  if (++m_anyCalls == m_failAnyAt) {
    m_anyFired = true;
    m_anyFunction = fn;
    const auto& settings = AsHost(m_localStorage)->properties;
    // A refusal concerns the page's settings if it hits a property call on the window or
    // localStorage, or the identifier of localStorage itself or of a key stored there at this
    // moment.
    m_anyOnSettings = (target != nullptr && (target == m_window || target == m_localStorage)) ||
                      (identifier != nullptr && (std::string(identifier) == "localStorage" ||
                                                 settings.count(identifier) != 0));
    return true;
  }
  auto& pending = m_failAt[fn];
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (*it == call) {
      // Each planned failure is used up by the call it meets, so a retry by the plug-in gets
      // through unless another one is planned for it.
      pending.erase(it);
      return true;
    }
  }
  return false;
}

// Counts like failNth, but only NPN_GetProperty and NPN_HasProperty run such actions; for other
// functions an action just stays pending.
void Host::onNthCall(Fn fn, int n, std::function<void()> action) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_actionsAt[fn].emplace_back(m_calls[fn] + n, std::move(action));
}

void Host::runDueActions(Fn fn) {
  std::function<void()> due;
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto& pending = m_actionsAt[fn];
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->first == m_calls[fn]) {
        due = std::move(it->second);
        pending.erase(it);
        break;
      }
    }
  }
  // Runs outside the lock and after its entry is gone, so the action may use the Host freely,
  // including planning further actions. One action at most runs per call.
  if (due) due();
}

void Host::instanceStarted(NPP instance) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  // A new instance may be given the address of one that ended; without this its calls would be
  // recorded as coming from the old one.
  m_endedInstances.erase(instance);
}

void Host::instanceEnded(NPP instance) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_endedInstances.insert(instance);
  // If the instance ends while a browser function is running, the plug-in code that called this
  // function is still on the stack. From here until startCall, the checked browser functions
  // record a fault.
  if (InBrowserFunction()) m_endedInCall = true;
  // Waiting calls of the instance are dropped without complaint, while a timer left behind is a
  // fault, as the plug-in should have unscheduled it.
  for (auto it = m_asyncCalls.begin(); it != m_asyncCalls.end();)
    it = it->instance == instance ? m_asyncCalls.erase(it) : it + 1;
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (it->second.instance != instance) {
      ++it;
      continue;
    }
    fault("a timer outlived its instance");
    it = m_timers.erase(it);
  }
}

void Host::checkInstance(NPP instance, const char* function) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_endedInstances.count(instance) != 0) {
    fault(std::string(function) + " for an instance that has ended");
  }
  checkNotAfterEnd(function);
}

// Needs no instance, so it also covers functions that are not given one, such as NPN_MemAlloc and
// NPN_SetException.
void Host::checkNotAfterEnd(const char* function) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_endedInCall) fault(std::string(function) + " after the instance ended during the call");
}

// Belongs at the start of every fresh entry into the plug-in; otherwise an end noted during an
// earlier call would be held against the next one.
void Host::startCall() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_endedInCall = false;
}

int Host::callCount(Fn fn) const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  auto it = m_calls.find(fn);
  return it == m_calls.end() ? 0 : it->second;
}

// Leaves live blocks and objects on the books, so leaks stay visible. Call counts, identifiers and
// the sweep's fault also survive, which is why planned failures are counted relative to the calls
// already made.
void Host::reset() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_exceptions.clear();
  m_faults.clear();
  m_failAt.clear();
  m_actionsAt.clear();
  m_endedInstances.clear();
  m_endedInCall = false;
  m_asyncCalls.clear();
  m_asyncCallCount = 0;
  m_timers.clear();
  setValueCalls.clear();
  AsHost(m_localStorage)->properties.clear();
  forgetPage();
}

NPIdentifier Host::identifier(const std::string& name) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  auto it = m_identifiers.find(name);
  if (it != m_identifiers.end()) return it->second;
  NPIdentifier id = new Identifier{name};  // interned for the process's life
  m_identifiers.emplace(name, id);
  return id;
}

// A null identifier, as a refused lookup returns, reads as the empty name. Any other value must
// come from identifier, since the cast is not checked.
std::string Host::identifierName(NPIdentifier id) const {
  return id ? static_cast<Identifier*>(id)->name : std::string();
}

}  // namespace testhost
