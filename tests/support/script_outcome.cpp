/*
 * Turns the outcome of a script call into GoogleTest results whose failure text tells what the
 * call really did. Refused and Done only judge an outcome, while OpenNode makes the call itself
 * and records the failure.
 */
#include "tests/support/script_outcome.h"

namespace testsupport {

::testing::AssertionResult Refused(const testhost::Outcome& outcome, const std::string& message) {
  if (!outcome.ok && outcome.exception == message) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (outcome.ok ? "succeeded" : "failed") << " with exception \"" << outcome.exception
         << "\", expected a failure with \"" << message << "\"";
}

::testing::AssertionResult Done(const testhost::Outcome& outcome) {
  // A success that also left an exception text does not count as done.
  if (outcome.ok && outcome.value.isVoid() && outcome.exception.empty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (outcome.ok ? "succeeded" : "failed")
                                       << " with exception \"" << outcome.exception << "\"";
}

testhost::Value OpenNode(const testhost::Value& root, const std::string& path) {
  const testhost::Outcome made = testhost::Call(root, "openNode", {testhost::Value(path)});
  // A non-fatal check, since GoogleTest's fatal ones need a void function; the caller goes on with
  // whatever value came back.
  EXPECT_TRUE(made.ok && made.value.isObject()) << "openNode(" << path << "): " << made.exception;
  return made.value;
}

}  // namespace testsupport
