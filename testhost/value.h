// A script value as page script holds it: strings are owned copies, objects
// hold one reference that the value returns when it goes.
#pragma once

#include <string>

#include "npapi/npapi.h"

namespace testhost {

class Value {
 public:
  Value() = default;  // undefined
  Value(bool b);
  Value(int i);
  Value(double d);
  Value(const char* s);
  Value(std::string s);
  // Takes a new reference to `object`.
  explicit Value(NPObject* object);
  static Value Null();
  // Takes over a reference the caller already holds.
  static Value TakeReference(NPObject* object);
  // Takes over a variant that the plug-in filled as a call's result (its
  // string block or its object reference).
  static Value Adopt(NPVariant& variant);
  // Copies a borrowed variant (an argument): its bytes, or a new reference.
  static Value Copy(const NPVariant& variant);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(Value other) noexcept;
  ~Value();

  NPVariantType type() const { return m_type; }
  bool isVoid() const { return m_type == NPVariantType_Void; }
  bool isObject() const { return m_type == NPVariantType_Object; }
  bool isString() const { return m_type == NPVariantType_String; }
  bool isBool() const { return m_type == NPVariantType_Bool; }

  bool asBool() const;
  int32_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;
  NPObject* asObject() const;

  // A variant that borrows this value's storage, to pass as an argument.
  NPVariant variant() const;
  // A variant the browser hands to the plug-in as a property value: strings
  // in a fresh block from the tracked allocator, objects with a new reference.
  NPVariant copyOut() const;

  // For messages: void, null, true, 5, 1.5, "text", [object].
  std::string describe() const;

 private:
  NPVariantType m_type = NPVariantType_Void;
  bool m_bool = false;
  int32_t m_int = 0;
  double m_double = 0;
  std::string m_string;
  NPObject* m_object = nullptr;
};

}  // namespace testhost
