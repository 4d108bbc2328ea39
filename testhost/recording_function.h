// A script function of the page that keeps what each of its calls was given:
// what tests hand the plug-in as a callback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testhost/host.h"
#include "testhost/value.h"

namespace testhost {

class RecordingFunction {
 public:
  RecordingFunction() {
    auto kept = m_calls;
    m_function = Value::TakeReference(Host::get().makeFunction(
        [kept](const std::vector<Value>& args) { kept->push_back(args); }));
  }

  const Value& function() const { return m_function; }
  size_t count() const { return m_calls->size(); }
  // The one argument of the only call: "null", the text, or a description.
  std::string answer() const {
    if (m_calls->size() != 1 || m_calls->front().size() != 1) return "<not called once>";
    const Value& a = m_calls->front().front();
    if (a.type() == NPVariantType_Null) return "null";
    return a.isString() ? a.asString() : a.describe();
  }

 private:
  std::shared_ptr<std::vector<std::vector<Value>>> m_calls =
      std::make_shared<std::vector<std::vector<Value>>>();
  Value m_function;
};

}  // namespace testhost
