/*
 * Moves values between C++ and the browser's variants. The setters overwrite the variant without
 * releasing what it held, so they suit a result that owns nothing yet. String bytes are copied
 * into a block from the browser's allocator, since the browser frees that block when it releases
 * the variant.
 */
#include "framework/script_values.h"

#include <cstring>

#include "framework/npn.h"

std::string StringValue(const NPVariant& v) {
  const NPString& s = v.value.stringValue;
  if (s.UTF8Length == 0 || s.UTF8Characters == nullptr) return std::string();
  return std::string(s.UTF8Characters, s.UTF8Length);
}

bool SetStringResult(NPVariant* result, const char* bytes, size_t length) {
  // The limit leaves room for the closing NUL: a length of UINT32_MAX plus one would wrap to 0 in
  // the 32-bit size.
  if (length >= UINT32_MAX) return false;  // a script string's length is 32 bits
  char* block = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(length + 1)));
  if (block == nullptr) return false;
  if (length > 0) std::memcpy(block, bytes, length);
  block[length] = '\0';
  SetStringResultBlock(result, block, length);
  return true;
}

bool SetCountedStringResult(NPVariant* result, const std::string& bytes) {
  if (!SetStringResult(result, bytes)) return false;
  // Undoes the cut at the first NUL: the three bytes "a", NUL, "b" get length 3 instead of 1.
  result->value.stringValue.UTF8Length = static_cast<uint32_t>(bytes.size());
  return true;
}

void SetStringResultBlock(NPVariant* result, char* block, size_t length) {
  // Script sees the text up to its first NUL, as a C string would read.
  SetStringResultBlockOfLength(result, block, static_cast<uint32_t>(strnlen(block, length)));
}

void SetStringResultBlockOfLength(NPVariant* result, char* block, uint32_t textLength) {
  result->type = NPVariantType_String;
  result->value.stringValue.UTF8Characters = block;
  result->value.stringValue.UTF8Length = textLength;
}

// No reference is added: the caller's own passes to the result.
void SetObjectResult(NPVariant* result, NPObject* object) {
  result->type = NPVariantType_Object;
  result->value.objectValue = object;
}

void SetBoolResult(NPVariant* result, bool value) {
  result->type = NPVariantType_Bool;
  result->value.boolValue = value;
}

void SetInt32Result(NPVariant* result, int32_t value) {
  result->type = NPVariantType_Int32;
  result->value.intValue = value;
}

void SetDoubleResult(NPVariant* result, double value) {
  result->type = NPVariantType_Double;
  result->value.doubleValue = value;
}

void SetVoidResult(NPVariant* result) {
  result->type = NPVariantType_Void;
  std::memset(&result->value, 0, sizeof result->value);
}
