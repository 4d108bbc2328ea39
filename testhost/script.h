// A script-like driver: each call reads like the page script it stands for
// and gives back the value, or what script would see thrown.
#pragma once

#include <string>
#include <vector>

#include "testhost/value.h"

namespace testhost {

struct Outcome {
  bool ok = false;        // the plug-in's answer to the browser
  Value value;            // the result, when ok
  std::string exception;  // the last text raised with NPN_SetException during the call
};

// obj.method(args...): asks hasMethod first, as script does; a missing method
// fails with exception "<no method NAME>".
Outcome Call(const Value& object, const std::string& method, const std::vector<Value>& args = {});
// The object's invoke slot directly, whatever hasMethod says.
Outcome Invoke(const Value& object, const std::string& method, const std::vector<Value>& args = {});
// obj(args...) and new obj(args...).
Outcome InvokeDefault(const Value& object, const std::vector<Value>& args = {});
Outcome Construct(const Value& object, const std::vector<Value>& args = {});
// obj.name: undefined without a call when hasProperty says no, as script reads it.
Outcome Get(const Value& object, const std::string& property);
// The getProperty slot directly.
Outcome GetRaw(const Value& object, const std::string& property);
// obj.name = value; delete obj.name; and the enumerate slot: the plug-in's answers.
bool Set(const Value& object, const std::string& property, const Value& value);
bool Remove(const Value& object, const std::string& property);
bool Enumerate(const Value& object);
bool HasMethod(const Value& object, const std::string& method);
bool HasProperty(const Value& object, const std::string& property);

// What each driver call answered, kept while a record runs, so that a run of a
// scenario can be held against another run of it.
struct CallRecord {
  std::string call;       // "invoke openNode", "getProperty path", ...
  bool ok = false;        // the plug-in's answer
  std::string answer;     // the result as describe() gives it, when ok
  std::string exception;  // as in Outcome
  bool faulted = false;   // the sweep's failing browser call came during this call
  // The browser calls that can fail made during this call, by their numbers
  // (Host::failableCall): first, and one past the last.
  int firstBrowserCall = 0;
  int endBrowserCall = 0;
};
// A tolerant record is for a run whose answers change on purpose: a call on
// what is no object then fails with "<not an object>", as script's TypeError
// would, where it otherwise throws and ends the scenario.
void StartCallRecord(bool tolerant);
std::vector<CallRecord> StopCallRecord();

}  // namespace testhost
