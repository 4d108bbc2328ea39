/*
 * Names a script value's type for error messages and narrows a double to a 32-bit client id.
 */
#include "bridge/script_arguments.h"

const char* TypeName(const NPVariant& value) {
  switch (value.type) {
    case NPVariantType_Void:
      return "void";
    case NPVariantType_Null:
      return "null";
    case NPVariantType_Bool:
      return "bool";
    case NPVariantType_Int32:
      return "int32";
    case NPVariantType_Double:
      return "double";
    case NPVariantType_String:
      return "string";
    case NPVariantType_Object:
      return "object";
  }
  return "unknown";
}

int32_t ClientIdFromDouble(double value) {
  // 2^63 is the first double past the range; NaN fails both comparisons.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return 0;
  // The unsigned casts keep the low 32 bits: 4294967298.0 is 2^32 + 2 and gives 2, while -1.5
  // truncates to -1 and stays -1.
  const auto wide = static_cast<uint64_t>(static_cast<int64_t>(value));
  return static_cast<int32_t>(static_cast<uint32_t>(wide));
}
