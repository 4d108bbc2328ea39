// Checks of a script call's outcome that say what happened instead when they
// fail, and the one call every scenario makes for its nodes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testhost/script.h"

namespace testsupport {

// The call failed with exactly this exception.
::testing::AssertionResult Refused(const testhost::Outcome& outcome, const std::string& message);
// The call succeeded with an undefined result and raised nothing.
::testing::AssertionResult Done(const testhost::Outcome& outcome);

// root.openNode(path); fails the test when no node comes back.
testhost::Value OpenNode(const testhost::Value& root, const std::string& path);

}  // namespace testsupport
