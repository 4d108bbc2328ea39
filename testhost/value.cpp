/*
 * Turns C++ values into the NPVariants exchanged with a plug-in and back, and keeps object
 * reference counts balanced on the way. Copy and Adopt bring a variant in; variant() lends one out
 * and copyOut() gives one away with storage of its own. References are taken and returned through
 * Host::get(): a value that holds an object releases it in its destructor, and a moved-from value
 * has none to release. m_type tells which field counts, and the typed getters throw
 * std::logic_error when asked for a type that does not fit.
 */
#include "testhost/value.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "testhost/host.h"

namespace testhost {

Value::Value(bool b) : m_type(NPVariantType_Bool), m_bool(b) {}
Value::Value(int i) : m_type(NPVariantType_Int32), m_int(i) {}
Value::Value(double d) : m_type(NPVariantType_Double), m_double(d) {}
Value::Value(const char* s) : m_type(NPVariantType_String), m_string(s) {}
Value::Value(std::string s) : m_type(NPVariantType_String), m_string(std::move(s)) {}
Value::Value(NPObject* object) : m_type(NPVariantType_Object), m_object(object) {
  Host::get().retain(object);
}

Value Value::Null() {
  Value v;
  v.m_type = NPVariantType_Null;
  return v;
}

// Sets the fields directly instead of using the object constructor, which would retain and so
// leave one reference too many.
Value Value::TakeReference(NPObject* object) {
  Value v;
  v.m_type = NPVariantType_Object;
  v.m_object = object;
  return v;
}

Value Value::Copy(const NPVariant& variant) {
  switch (variant.type) {
    case NPVariantType_Null:
      return Null();
    case NPVariantType_Bool:
      return Value(variant.value.boolValue);
    case NPVariantType_Int32:
      return Value(static_cast<int>(variant.value.intValue));
    case NPVariantType_Double:
      return Value(variant.value.doubleValue);
    case NPVariantType_String: {
      const NPString& s = variant.value.stringValue;
      // The counted length decides how much is copied, so embedded NUL bytes survive. A
      // std::string cannot be built from a null pointer, so "" takes its place, which fits a
      // length of 0.
      return Value(std::string(s.UTF8Characters ? s.UTF8Characters : "", s.UTF8Length));
    }
    case NPVariantType_Object:
      return Value(variant.value.objectValue);
    default:
      return Value();
  }
}

// Copies first and releases second. For an object, Copy raises the count from n to n+1 and the
// release brings it back to n, the reference the result now holds. In the other order the copy
// could read freed memory.
Value Value::Adopt(NPVariant& variant) {
  Value v = Copy(variant);
  // Returns the block or the reference that came with the result.
  NPNetscapeFuncs t = Host::get().table();
  t.releasevariantvalue(&variant);
  return v;
}

Value::Value(const Value& o)
    : m_type(o.m_type),
      m_bool(o.m_bool),
      m_int(o.m_int),
      m_double(o.m_double),
      m_string(o.m_string),
      m_object(o.m_object) {
  // The pointer was copied member by member, and both values will release it, so the copy needs a
  // reference of its own.
  if (m_object) Host::get().retain(m_object);
}

Value::Value(Value&& o) noexcept
    : m_type(o.m_type),
      m_bool(o.m_bool),
      m_int(o.m_int),
      m_double(o.m_double),
      m_string(std::move(o.m_string)),
      m_object(std::exchange(o.m_object, nullptr)) {
  // The source's pointer is already null; without this it would still claim to be an object.
  o.m_type = NPVariantType_Void;
}

// The parameter is by value, so it is already a separate copy or a moved value. After the swap it
// carries the old contents away and its destructor releases the old object; self-assignment needs
// no special case.
Value& Value::operator=(Value o) noexcept {
  std::swap(m_type, o.m_type);
  std::swap(m_bool, o.m_bool);
  std::swap(m_int, o.m_int);
  std::swap(m_double, o.m_double);
  std::swap(m_string, o.m_string);
  std::swap(m_object, o.m_object);
  return *this;
}

Value::~Value() {
  if (m_object) Host::get().release(m_object);
}

namespace {
[[noreturn]] void WrongType(const Value& v, const char* wanted) {
  throw std::logic_error(std::string("expected a ") + wanted + ", got " + v.describe());
}
}  // namespace

bool Value::asBool() const {
  if (m_type != NPVariantType_Bool) WrongType(*this, "bool");
  return m_bool;
}
int32_t Value::asInt() const {
  if (m_type != NPVariantType_Int32) WrongType(*this, "int32");
  return m_int;
}
double Value::asDouble() const {
  // An int32 also passes as a number, so 5 reads as 5.0; asInt() does not accept a double in
  // return.
  if (m_type == NPVariantType_Int32) return m_int;
  if (m_type != NPVariantType_Double) WrongType(*this, "number");
  return m_double;
}
const std::string& Value::asString() const {
  if (m_type != NPVariantType_String) WrongType(*this, "string");
  return m_string;
}
NPObject* Value::asObject() const {
  if (m_type != NPVariantType_Object) WrongType(*this, "object");
  return m_object;
}

NPVariant Value::variant() const {
  NPVariant v;
  std::memset(&v, 0, sizeof v);
  v.type = m_type;
  switch (m_type) {
    case NPVariantType_Bool:
      v.value.boolValue = m_bool;
      break;
    case NPVariantType_Int32:
      v.value.intValue = m_int;
      break;
    case NPVariantType_Double:
      v.value.doubleValue = m_double;
      break;
    case NPVariantType_String:
      // Points into m_string, so the variant is valid only while this value lives unchanged.
      v.value.stringValue.UTF8Characters = m_string.data();
      v.value.stringValue.UTF8Length = static_cast<uint32_t>(m_string.size());
      break;
    case NPVariantType_Object:
      v.value.objectValue = m_object;
      break;
    default:
      break;
  }
  return v;
}

// Starts from the borrowing variant and replaces what is borrowed. The string length set there
// still holds, since the new block has the same size.
NPVariant Value::copyOut() const {
  NPVariant v = variant();
  if (m_type == NPVariantType_String) {
    // Not NUL-terminated on purpose: readers must use the counted length.
    char* block = static_cast<char*>(Host::get().alloc(static_cast<uint32_t>(m_string.size())));
    if (!m_string.empty()) std::memcpy(block, m_string.data(), m_string.size());
    v.value.stringValue.UTF8Characters = block;
  } else if (m_type == NPVariantType_Object) {
    Host::get().retain(m_object);
  }
  return v;
}

std::string Value::describe() const {
  std::ostringstream out;
  switch (m_type) {
    case NPVariantType_Void:
      return "undefined";
    case NPVariantType_Null:
      return "null";
    case NPVariantType_Bool:
      return m_bool ? "true" : "false";
    case NPVariantType_Int32:
      out << m_int;
      return out.str();
    case NPVariantType_Double:
      out << m_double;
      return out.str();
    case NPVariantType_String:
      return "\"" + m_string + "\"";
    default:
      return "[object]";
  }
}

}  // namespace testhost
