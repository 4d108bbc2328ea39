/*
 * Checks the conversions between script variants and C++ values, with the fake host supplying the
 * browser's memory. Incoming strings are read by their count, not up to a terminator. Outgoing
 * strings are copied into a block from the host, which the tests free through
 * NPN_ReleaseVariantValue; when the allocation fails, the setter returns false.
 */
#include <cstring>

#include "framework/script_values.h"
#include "tests/framework/framework_fixture.h"

using testhost::Fn;
using testhost::Host;

using ScriptValues = FrameworkTest;

TEST_F(ScriptValues, StringArgumentsKeepTheirCountedBytes) {
  const char bytes[] = {'a', '\0', 'b', 'c'};  // no terminator of its own
  NPVariant v;
  v.type = NPVariantType_String;
  v.value.stringValue.UTF8Characters = bytes;
  v.value.stringValue.UTF8Length = sizeof bytes;
  EXPECT_EQ(StringValue(v), std::string(bytes, sizeof bytes));
  // A null pointer with length 0 is a valid empty argument and gives an empty string.
  v.value.stringValue.UTF8Length = 0;
  v.value.stringValue.UTF8Characters = nullptr;
  EXPECT_EQ(StringValue(v), "");
}

TEST_F(ScriptValues, StringResultsLiveInBrowserMemoryAndStopAtTheFirstNul) {
  struct Case {
    std::string bytes;
    uint32_t visible;
  };
  // The reported length ends at the first NUL, yet the block holds every byte and a terminator:
  // "ab\0cd" reports 2, while five bytes are copied and block[5] is NUL.
  for (const Case& c : {Case{"", 0}, Case{"text", 4}, Case{std::string("ab\0cd", 5), 2},
                        Case{std::string("\0x", 2), 0}}) {
    NPVariant result;
    ASSERT_TRUE(SetStringResult(&result, c.bytes));
    EXPECT_EQ(result.type, NPVariantType_String);
    EXPECT_EQ(result.value.stringValue.UTF8Length, c.visible);
    const char* block = result.value.stringValue.UTF8Characters;
    EXPECT_EQ(std::memcmp(block, c.bytes.data(), c.bytes.size()), 0);
    EXPECT_EQ(block[c.bytes.size()], '\0');
    EXPECT_EQ(Host::get().liveBlocks(), 1u);  // the browser's block, to be freed by it
    NPN_ReleaseVariantValue(&result);
  }
}

TEST_F(ScriptValues, CountedStringResultsKeepEveryByte) {
  const std::string bytes("/tmp/a\0b", 8);
  NPVariant result;
  ASSERT_TRUE(SetCountedStringResult(&result, bytes));
  EXPECT_EQ(
      std::string(result.value.stringValue.UTF8Characters, result.value.stringValue.UTF8Length),
      bytes);
  NPN_ReleaseVariantValue(&result);
  Host::get().failNth(Fn::memalloc, 1);
  EXPECT_FALSE(SetCountedStringResult(&result, bytes));
}

TEST_F(ScriptValues, NoBrowserMemoryLeavesTheResultAlone) {
  Host::get().failNth(Fn::memalloc, 1);
  NPVariant result;
  // A type set beforehand shows whether the failed call touched the result.
  result.type = NPVariantType_Null;
  EXPECT_FALSE(SetStringResult(&result, "text"));
  EXPECT_EQ(result.type, NPVariantType_Null);
}

TEST_F(ScriptValues, ScalarAndVoidResults) {
  NPVariant r;
  SetBoolResult(&r, true);
  EXPECT_EQ(r.type, NPVariantType_Bool);
  EXPECT_TRUE(r.value.boolValue);
  SetInt32Result(&r, -7);
  EXPECT_EQ(r.type, NPVariantType_Int32);
  EXPECT_EQ(r.value.intValue, -7);
  SetVoidResult(&r);
  EXPECT_EQ(r.type, NPVariantType_Void);
  // The -7 stored above would still show here if only the type were changed.
  EXPECT_EQ(r.value.objectValue, nullptr);
}
