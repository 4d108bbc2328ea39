// The stand-in browser: one function table for the plug-in, with tracked
// memory, interned identifiers, a registry of live objects, script
// exceptions, host-side script objects, a window with local storage, and
// fault injection on the Nth call of any browser function.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "npapi/npapi.h"
#include "testhost/value.h"

namespace testhost {

// The browser functions that can be made to fail, by their slot names.
enum class Fn {
  memalloc,             // gives null
  getvalue,             // answers NPERR_GENERIC_ERROR (no window object)
  setvalue,             // answers NPERR_GENERIC_ERROR
  createobject,         // gives null
  getproperty,          // answers false
  hasproperty,          // answers false
  getstringidentifier,  // gives null
  invokedefault,        // answers false (a script function that throws)
  scheduletimer         // gives timer id 0
};

// True while this thread runs one of the browser functions the plug-in
// called (a test allocator fails only the plug-in's own allocations).
bool InBrowserFunction();

const char* FnName(Fn fn);

struct SetValueCall {
  NPP instance;
  NPPVariable variable;
  void* value;
};

class Host {
 public:
  // One browser per process, as the plug-in's copy of the table is per process.
  static Host& get();

  // The table handed to NP_Initialize (a fresh copy each time).
  NPNetscapeFuncs table() const;

  // --- memory -------------------------------------------------------------
  size_t liveBlocks() const;
  void* alloc(uint32_t size);
  void free(void* block);

  // --- objects ------------------------------------------------------------
  // Objects made through createobject (plug-in or host side) that are still alive.
  size_t liveObjects() const;
  bool isLive(NPObject* object) const;

  // A plain script object with the given properties; the caller owns the
  // returned reference.
  NPObject* makeObject(const std::map<std::string, Value>& properties);
  void setProperty(NPObject* hostObject, const std::string& name, const Value& value);

  // A script function: each call of it runs `body` with copies of the
  // arguments. The caller owns the returned reference.
  NPObject* makeFunction(std::function<void(const std::vector<Value>&)> body);

  // The page's window and its localStorage (host objects kept by the host).
  NPObject* window();
  NPObject* localStorage();
  // The browser's answer to NPNVdocumentOrigin (a block the plug-in frees);
  // none: the browser refuses the variable, as QtWebKit does.
  void answerDocumentOrigin(const std::optional<std::string>& origin);
  // Forgets what a scenario told of the page (the window's other properties,
  // such as its location and top window, and the origin's answer).
  void forgetPage();

  // --- script exceptions --------------------------------------------------
  // Texts set with NPN_SetException since the last call of takeExceptions.
  std::vector<std::string> takeExceptions();
  // The object each exception was raised on must be the window the plug-in
  // asked for; a raise on anything else counts as a fault.
  const std::vector<std::string>& faults() const { return m_faults; }
  void fault(const std::string& what);

  // --- fault injection ------------------------------------------------------
  // The nth call (1 = the next one) of `fn` from now on fails.
  void failNth(Fn fn, int n);
  void clearFailures();
  // `target`: the object a property call asks about; `identifier`: the name
  // an identifier is asked for.
  bool shouldFail(Fn fn, NPObject* target = nullptr, const char* identifier = nullptr);

  // --- page script that runs inside a browser function ---------------------
  // At the nth call (1 = the next one) of `fn` from now on, `action` runs
  // inside the call before the browser answers, as a getter of the page
  // would (getproperty and hasproperty).
  void onNthCall(Fn fn, int n, std::function<void()> action);
  void runDueActions(Fn fn);

  // --- instances ------------------------------------------------------------
  // The driver announces each instance; every browser call for an ended one
  // counts as a fault, and so does any call but returning references and
  // values after an instance ended inside a call of the plug-in, until the
  // driver's next call.
  void instanceStarted(NPP instance);
  void instanceEnded(NPP instance);
  void checkInstance(NPP instance, const char* function);
  void checkNotAfterEnd(const char* function);
  void startCall();

  // The nth call (1 = the next one) from now of any function that can fail
  // fails; the fault sweep steps n through a scenario's calls.
  void failNthOfAny(int n);
  // Whether that call came, and which function it reached. clearFailures
  // leaves the sweep's failure to clearSweptFault.
  bool sweptFaultFired() const;
  Fn sweptFunction() const;
  // The refused call read the page's window or its localStorage, or asked for
  // the identifier of "localStorage" or of a key stored there: settings that
  // may be missing, so a refusal there may leave the defaults at work.
  bool sweptFaultOnPageSettings() const;
  void clearSweptFault();
  // Calls of functions that can fail, numbered from 1 for the process (a
  // reset keeps the count, so that a scenario may reset midway), and the
  // function of each since the log was restarted. The log is kept only once
  // it was restarted (the fault sweep does), so that a long run of calls, a
  // benchmark's, leaves no record behind that the plug-in's figures include.
  int failableCalls() const;
  void restartFailableLog();
  Fn failableCall(int number) const;

  // --- the page's event loop ---------------------------------------------
  // Runs, on the calling thread, what the plug-in queued with
  // NPN_PluginThreadAsyncCall (from any thread) and its timers that are due,
  // as a browser's event loop does between script runs, until `until` holds
  // (true) or `timeoutMs` has passed (false). Queued calls of an instance
  // that ended are dropped, as browsers drop them.
  bool pump(const std::function<bool()>& until, unsigned timeoutMs = 20000);
  size_t scheduledTimers() const;
  size_t queuedAsyncCalls() const;
  int asyncCalls() const;  // NPN_PluginThreadAsyncCall requests since the reset

  // --- calls the plug-in made ---------------------------------------------
  std::vector<SetValueCall> setValueCalls;
  int callCount(Fn fn) const;

  // Forgets everything the previous scenario left (but reports nothing).
  void reset();

  // Identifier support for the driver.
  NPIdentifier identifier(const std::string& name);
  std::string identifierName(NPIdentifier id) const;

  // Object registry hooks used by the table's functions.
  NPObject* createObject(NPP npp, NPClass* aClass);
  NPObject* retain(NPObject* object);
  void release(NPObject* object);

 private:
  Host();
  // The answer the table gives for NPNVdocumentOrigin.
  NPError documentOrigin(char** value);

  struct AsyncCall {
    NPP instance;
    void (*func)(void*);
    void* userData;
  };
  struct Timer {
    NPP instance;
    uint32_t interval;
    bool repeat;
    NPTimerFunc func;
    long long due;  // milliseconds of the host's clock
  };
  void queueAsyncCall(NPP instance, void (*func)(void*), void* userData);
  uint32_t scheduleTimer(NPP instance, uint32_t interval, bool repeat, NPTimerFunc func);
  void unscheduleTimer(NPP instance, uint32_t id);
  bool runOneAsyncCall();
  bool runOneDueTimer();

  mutable std::recursive_mutex m_lock;  // plug-in threads call in too
  std::map<void*, uint32_t> m_blocks;
  std::set<NPObject*> m_objects;
  std::map<std::string, NPIdentifier> m_identifiers;
  std::vector<std::string> m_exceptions;
  std::vector<std::string> m_faults;
  std::map<Fn, std::vector<int>> m_failAt;  // call numbers (1-based) still to fail
  std::map<Fn, int> m_calls;
  std::map<Fn, std::vector<std::pair<int, std::function<void()>>>> m_actionsAt;
  std::set<NPP> m_endedInstances;
  bool m_endedInCall = false;
  int m_anyCalls = 0;
  std::vector<Fn> m_anyLog;
  bool m_anyLogKept = false;
  int m_anyLogStart = 0;
  int m_failAnyAt = 0;  // 0: no sweep fault armed
  bool m_anyFired = false;
  Fn m_anyFunction = Fn::memalloc;
  bool m_anyOnSettings = false;
  std::vector<AsyncCall> m_asyncCalls;
  int m_asyncCallCount = 0;
  std::map<uint32_t, Timer> m_timers;
  uint32_t m_nextTimer = 1;
  NPObject* m_window = nullptr;
  NPObject* m_localStorage = nullptr;
  std::optional<std::string> m_documentOrigin;
  friend struct HostTable;
};

}  // namespace testhost
