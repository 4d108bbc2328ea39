#include "testhost/script.h"

#include "testhost/host.h"

namespace testhost {

namespace {

NPClass* ClassOf(const Value& object) { return object.asObject()->_class; }
NPIdentifier Id(const std::string& name) { return Host::get().identifier(name); }

std::vector<NPVariant> Arguments(const std::vector<Value>& args) {
  std::vector<NPVariant> out;
  for (const Value& a : args) out.push_back(a.variant());
  return out;
}

// Runs one call into the plug-in and collects what script would see.
template <typename F>
Outcome Run(F call) {
  Host::get().startCall();
  Host::get().takeExceptions();
  NPVariant result;
  result.type = NPVariantType_Void;
  result.value.objectValue = nullptr;
  Outcome out;
  out.ok = call(&result);
  if (out.ok) out.value = Value::Adopt(result);
  std::vector<std::string> raised = Host::get().takeExceptions();
  if (!raised.empty()) out.exception = raised.back();
  return out;
}

}  // namespace

Outcome Invoke(const Value& object, const std::string& method, const std::vector<Value>& args) {
  std::vector<NPVariant> argv = Arguments(args);
  return Run([&](NPVariant* r) {
    return ClassOf(object)->invoke(object.asObject(), Id(method), argv.data(),
                                   static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome Call(const Value& object, const std::string& method, const std::vector<Value>& args) {
  if (!HasMethod(object, method)) {
    Outcome out;
    out.exception = "<no method " + method + ">";
    return out;
  }
  return Invoke(object, method, args);
}

Outcome InvokeDefault(const Value& object, const std::vector<Value>& args) {
  std::vector<NPVariant> argv = Arguments(args);
  return Run([&](NPVariant* r) {
    return ClassOf(object)->invokeDefault(object.asObject(), argv.data(),
                                          static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome Construct(const Value& object, const std::vector<Value>& args) {
  std::vector<NPVariant> argv = Arguments(args);
  return Run([&](NPVariant* r) {
    return ClassOf(object)->construct(object.asObject(), argv.data(),
                                      static_cast<uint32_t>(argv.size()), r);
  });
}

Outcome GetRaw(const Value& object, const std::string& property) {
  return Run([&](NPVariant* r) {
    return ClassOf(object)->getProperty(object.asObject(), Id(property), r);
  });
}

Outcome Get(const Value& object, const std::string& property) {
  if (!HasProperty(object, property)) {
    Outcome out;
    out.ok = true;  // undefined
    return out;
  }
  return GetRaw(object, property);
}

bool Set(const Value& object, const std::string& property, const Value& value) {
  NPVariant v = value.variant();
  return ClassOf(object)->setProperty(object.asObject(), Id(property), &v);
}

bool Remove(const Value& object, const std::string& property) {
  return ClassOf(object)->removeProperty(object.asObject(), Id(property));
}

bool Enumerate(const Value& object) {
  NPIdentifier* ids = nullptr;
  uint32_t count = 0;
  const bool ok = ClassOf(object)->enumerate(object.asObject(), &ids, &count);
  if (ok) Host::get().free(ids);
  return ok;
}

bool HasMethod(const Value& object, const std::string& method) {
  return ClassOf(object)->hasMethod(object.asObject(), Id(method));
}

bool HasProperty(const Value& object, const std::string& property) {
  return ClassOf(object)->hasProperty(object.asObject(), Id(property));
}

}  // namespace testhost
