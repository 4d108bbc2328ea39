// Script values in and out, by the rules both plug-ins follow: strings come in
// as counted bytes and go out in blocks the browser allocated; objects go out
// with the one reference their creation gave them.
#pragma once

#include <string>

#include "npapi/npapi.h"

inline bool IsString(const NPVariant& v) { return v.type == NPVariantType_String; }
inline bool IsObject(const NPVariant& v) { return v.type == NPVariantType_Object; }
inline bool IsVoidOrNull(const NPVariant& v) {
  return v.type == NPVariantType_Void || v.type == NPVariantType_Null;
}

// The string's bytes with their counted length (NUL bytes included).
std::string StringValue(const NPVariant& v);

// Copies the bytes and a NUL into a block from NPN_MemAlloc; the result's
// length stops at the first NUL. False when the browser gives no memory.
bool SetStringResult(NPVariant* result, const char* bytes, size_t length);
inline bool SetStringResult(NPVariant* result, const std::string& text) {
  return SetStringResult(result, text.data(), text.size());
}

// The same, but the result keeps every byte, NULs included: for texts whose
// bytes mean more than their C-string prefix, such as a node's path.
bool SetCountedStringResult(NPVariant* result, const std::string& bytes);

// Hands over a browser-allocated block that already ends in a NUL after
// `length` bytes.
void SetStringResultBlock(NPVariant* result, char* block, size_t length);
// The same for a caller that already knows where the block's first NUL is:
// `textLength` bytes come before it.
void SetStringResultBlockOfLength(NPVariant* result, char* block, uint32_t textLength);

void SetObjectResult(NPVariant* result, NPObject* object);
void SetBoolResult(NPVariant* result, bool value);
void SetInt32Result(NPVariant* result, int32_t value);
// Script numbers beyond 32 bits (byte counts of large trees) go out as doubles.
void SetDoubleResult(NPVariant* result, double value);
void SetVoidResult(NPVariant* result);
