/*
 * Turns script-like operations into direct calls of the slots in an object's NPClass. Operations
 * that yield a value go through Run, which collects the result and the raised exception; those
 * that yield a bool go through Ask. Both end in Note, which appends to a record shared by the
 * whole process while recording is on. Call and Get first ask the plug-in whether the member
 * exists, so one such operation can leave two entries in the record.
 */
#include "testhost/script.h"

#include <functional>

#include "testhost/host.h"

namespace testhost {

namespace {

NPClass* ClassOf(const Value& object) { return object.asObject()->_class; }
NPIdentifier Id(const std::string& name) { return Host::get().identifier(name); }

// Nothing releases these variants after the call, so `args` has to outlive the returned array.
std::vector<NPVariant> Arguments(const std::vector<Value>& args) {
  std::vector<NPVariant> out;
  for (const Value& a : args) out.push_back(a.variant());
  return out;
}

// Shared by all driver calls and not locked, so recording suits calls made from one thread.
bool gRecording = false;
std::vector<CallRecord> gRecord;
bool gTolerant = false;

// Long strings (whole files) are kept as their size and a digest.
std::string Answer(const Value& value) {
  // A string of 200 bytes is still described in full; one of 201 becomes its size and hash.
  // std::hash need only agree within one run of the program, so digests are comparable only
  // between records of the same process.
  if (!value.isString() || value.asString().size() <= 200) return value.describe();
  return "string of " + std::to_string(value.asString().size()) + " bytes, digest " +
         std::to_string(std::hash<std::string>()(value.asString()));
}

// The browser's state before a driver call, to tell what happened during it.
struct Before {
  // Both fields are read when the struct is constructed, so it has to be made before the slot is
  // called.
  bool fired = Host::get().sweptFaultFired();
  int calls = Host::get().failableCalls();
};

void Note(std::string call, bool ok, std::string answer, std::string exception,
          const Before& before) {
  if (!gRecording) return;
  const Host& host = Host::get();
  // The call is marked as faulted only if the sweep's fault fired between `before` and now. The
  // range is half open: with 7 browser calls before and 10 after, it is 8 to 11; with none in
  // between, both ends are 8.
  gRecord.push_back({std::move(call), ok, std::move(answer), std::move(exception),
                     !before.fired && host.sweptFaultFired(), before.calls + 1,
                     host.failableCalls() + 1});
}

// What script sees when it calls into what is no object: a TypeError, not a
// call. Only a scenario whose answers change on purpose goes on past it.
bool NotAnObject(const Value& object) {
  if (object.isObject() || !gTolerant) return false;
  // The braces build a Before at this point, so the entry has an empty range and no fault.
  Note("call on " + object.describe(), false, "", "<not an object>", {});
  return true;
}

Outcome TypeError() {
  Outcome out;
  out.exception = "<not an object>";
  return out;
}

// Runs one call into the plug-in and collects what script would see.
template <typename F>
Outcome Run(const std::string& what, F call) {
  Host::get().startCall();
  const Before before;
  // Drops texts left by earlier calls, among them those raised during Ask, so that what is read
  // below belongs to this call.
  Host::get().takeExceptions();
  NPVariant result;
  // A slot that answers true without writing a result then yields undefined and not stray memory.
  result.type = NPVariantType_Void;
  result.value.objectValue = nullptr;
  Outcome out;
  out.ok = call(&result);
  // Takes over the reference or string the plug-in returned. After a false answer the result is
  // left alone, as it need not have been set.
  if (out.ok) out.value = Value::Adopt(result);
  std::vector<std::string> raised = Host::get().takeExceptions();
  // Collected whatever the slot answered, so an Outcome can be ok and still carry an exception.
  // With several texts the last one wins.
  if (!raised.empty()) out.exception = raised.back();
  Note(what, out.ok, out.ok ? Answer(out.value) : "", out.exception, before);
  return out;
}

// A call whose answer is the plug-in's bool alone.
template <typename F>
bool Ask(const std::string& what, F call) {
  const Before before;
  const bool answer = call();
  Note(what, answer, "", "", before);
  return answer;
}

}  // namespace

Outcome Invoke(const Value& object, const std::string& method, const std::vector<Value>& args) {
  if (NotAnObject(object)) return TypeError();
  std::vector<NPVariant> argv = Arguments(args);
  return Run("invoke " + method, [&](NPVariant* r) {
    return ClassOf(object)->invoke(object.asObject(), Id(method), argv.data(),
                                   static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome Call(const Value& object, const std::string& method, const std::vector<Value>& args) {
  if (NotAnObject(object)) return TypeError();
  // This question is a plug-in call of its own: it gets its own record entry and can itself meet
  // the swept fault, which then shows as a missing method.
  if (!HasMethod(object, method)) {
    Outcome out;
    out.exception = "<no method " + method + ">";
    return out;
  }
  return Invoke(object, method, args);
}

Outcome InvokeDefault(const Value& object, const std::vector<Value>& args) {
  if (NotAnObject(object)) return TypeError();
  std::vector<NPVariant> argv = Arguments(args);
  return Run("invokeDefault", [&](NPVariant* r) {
    return ClassOf(object)->invokeDefault(object.asObject(), argv.data(),
                                          static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome Construct(const Value& object, const std::vector<Value>& args) {
  if (NotAnObject(object)) return TypeError();
  std::vector<NPVariant> argv = Arguments(args);
  return Run("construct", [&](NPVariant* r) {
    return ClassOf(object)->construct(object.asObject(), argv.data(),
                                      static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome GetRaw(const Value& object, const std::string& property) {
  if (NotAnObject(object)) return TypeError();
  return Run("getProperty " + property, [&](NPVariant* r) {
    return ClassOf(object)->getProperty(object.asObject(), Id(property), r);
  });
}

Outcome Get(const Value& object, const std::string& property) {
  if (NotAnObject(object)) return TypeError();
  if (!HasProperty(object, property)) {
    Outcome out;
    out.ok = true;  // undefined
    return out;
  }
  return GetRaw(object, property);
}

bool Set(const Value& object, const std::string& property, const Value& value) {
  if (NotAnObject(object)) return false;
  NPVariant v = value.variant();
  return Ask("setProperty " + property,
             [&] { return ClassOf(object)->setProperty(object.asObject(), Id(property), &v); });
}

bool Remove(const Value& object, const std::string& property) {
  if (NotAnObject(object)) return false;
  return Ask("removeProperty " + property,
             [&] { return ClassOf(object)->removeProperty(object.asObject(), Id(property)); });
}

bool Enumerate(const Value& object) {
  if (NotAnObject(object)) return false;
  NPIdentifier* ids = nullptr;
  uint32_t count = 0;
  const bool ok =
      Ask("enumerate", [&] { return ClassOf(object)->enumerate(object.asObject(), &ids, &count); });
  // The plug-in allocates the array with the browser's allocator, so it goes back there. The
  // identifiers in it are interned and are not freed.
  if (ok) Host::get().free(ids);
  return ok;
}

bool HasMethod(const Value& object, const std::string& method) {
  if (NotAnObject(object)) return false;
  return Ask("hasMethod " + method,
             [&] { return ClassOf(object)->hasMethod(object.asObject(), Id(method)); });
}

bool HasProperty(const Value& object, const std::string& property) {
  if (NotAnObject(object)) return false;
  return Ask("hasProperty " + property,
             [&] { return ClassOf(object)->hasProperty(object.asObject(), Id(property)); });
}

void StartCallRecord(bool tolerant) {
  gRecord.clear();
  gRecording = true;
  gTolerant = tolerant;
}

std::vector<CallRecord> StopCallRecord() {
  gRecording = false;
  gTolerant = false;
  std::vector<CallRecord> taken;
  // The swap hands over the entries and leaves the shared record empty.
  taken.swap(gRecord);
  return taken;
}

}  // namespace testhost
