// setCommandResult: its argument rules and what reaches the connector.
#include <cmath>
#include <limits>

#include "tests/bridge/bridge_fixture.h"

using namespace bridgetest;

TEST_F(Bridge, ResultArgumentsAreCheckedInOrder) {
  startServer();
  // The count is checked first, then the first argument's type, then the second's. The row {true,
  // 8} is wrong in both places and must name clientId, which pins that order, while {1.5, Value()}
  // gets past the first check, so a fraction is accepted as an id.
  const std::pair<std::vector<Value>, const char*> cases[] = {
      {{}, "Expecting clientId and response string as arguments"},
      {{1}, "Expecting clientId and response string as arguments"},
      {{1, "a", "b"}, "Expecting clientId and response string as arguments"},
      {{"1", "a"}, "Expecting clientId as first argument"},
      {{Value::Null(), "a"}, "Expecting clientId as first argument"},
      {{true, 8}, "Expecting clientId as first argument"},
      {{1, 8}, "Expecting response string as second argument"},
      {{1.5, Value()}, "Expecting response string as second argument"},
  };
  for (const auto& c : cases) {
    const Outcome failed = call("setCommandResult", c.first);
    EXPECT_FALSE(failed.ok) << c.second;
    // The exception has the method's name in front, while the stored description holds the bare
    // message.
    EXPECT_EQ(failed.exception, std::string("CorvaneSI::setCommandResult() ") + c.second);
    EXPECT_EQ(errorDescription(), c.second);
    EXPECT_EQ(errorCode(), -1);
  }
  EXPECT_EQ(connector.lastResultClient(), 0) << "a refused call reached the connector";
}

TEST_F(Bridge, ClientIdIsTruncatedThroughSixtyFourBits) {
  startServer();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // A value within the signed 64-bit range is cut towards zero and keeps its low 32 bits:
  // 123456789012 less 29 * 2^32 gives -1097262572. Values outside that range, infinities and NaN
  // give 0. The row just below -2^63 tells this rule from plain wrapping, which would give -2048.
  const std::pair<Value, int32_t> cases[] = {
      {42, 42},
      {-5, -5},
      {7.9, 7},
      {-7.9, -7},
      {4294967301.0, 5},               // 2^32 + 5: the low 32 bits
      {4294967295.0, -1},              // 2^32 - 1
      {-2147483649.0, 2147483647},     // one below the 32-bit range
      {9223372036854774784.0, -1024},  // 2^63 - 1024, the largest double in range
      {9223372036854775808.0, 0},      // 2^63, beyond the range
      {-9223372036854777856.0, 0},     // just below -2^63
      {1e300, 0},
      {infinity, 0},
      {-infinity, 0},
      {nan, 0},
      {123456789012.7, static_cast<int32_t>(static_cast<uint32_t>(123456789012LL))},
  };
  // No row expects 99, so a marker left in place cannot pass for a converted id, not even in the
  // rows that expect 0.
  int32_t expectedBefore = 99;
  for (const auto& c : cases) {
    // A marker call first, so that a conversion that passes nothing shows.
    ASSERT_TRUE(call("setCommandResult", {expectedBefore, "marker"}).ok);
    const Outcome passed = call("setCommandResult", {c.first, "answer"});
    ASSERT_TRUE(passed.ok) << c.first.describe();
    EXPECT_TRUE(passed.value.isVoid());
    EXPECT_EQ(connector.lastResultClient(), c.second) << c.first.describe();
    EXPECT_EQ(connector.lastResult(), "answer");
    // No client has these ids: the connector's answer becomes the code.
    EXPECT_EQ(errorCode(), 2);
  }
}

TEST_F(Bridge, ResponseReachesTheConnectorUpToItsNul) {
  startServer();
  // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
  // would already end at "ab".
  ASSERT_TRUE(call("setCommandResult", {3, std::string("ab\0cd", 5)}).ok);
  EXPECT_EQ(connector.lastResult(), "ab");
  EXPECT_EQ(connector.lastResultClient(), 3);
}

TEST_F(Bridge, SuccessfulResultSetsTheCodeButKeepsTheFailedDescription) {
  startServer();
  // This refusal leaves a description behind, so the checks below can tell the code written by the
  // second call from the text kept from the first.
  EXPECT_FALSE(call("setCommandResult", {1}).ok);
  ASSERT_TRUE(call("setCommandResult", {77, "late"}).ok);
  EXPECT_EQ(errorCode(), 2);
  EXPECT_EQ(errorDescription(), "Expecting clientId and response string as arguments");
}
