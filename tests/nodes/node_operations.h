// The node's five methods as script calls them: helpers shared by the tests
// of re-pointing, copying, moving and removing.
#pragma once

#include <string>
#include <vector>

#include "tests/nodes/node_scenario.h"

namespace nodes_test {

class NodeOperations : public NodeScenario {
 protected:
  // node.method(args...)
  Outcome Run(const Value& node, const char* method, const std::vector<Value>& args = {});
  // A node-like object made by script, with the three properties of the
  // node test.
  Value MadeNode(const std::string& path, bool exists, bool isDir);
  // The log records written since the last call, without their time lines.
  std::string TakeRecords();
  std::string logPath() const { return dir.file("diag.log"); }

  testsupport::ScopedEnv logOn{"CORVANE_LOG", "on"};
  testsupport::ScopedEnv logFile{"CORVANE_LOGPATH", logPath().c_str()};
};

// The call failed with exactly this exception.
::testing::AssertionResult Refused(const Outcome& outcome, const std::string& message);
// The call succeeded with an undefined result and raised nothing.
::testing::AssertionResult Done(const Outcome& outcome);
// The format with its first "%s" filled in, then its second.
std::string Filled(std::string format, const std::string& first, const std::string& second = "");

// Bytes that differ from block to block, so that a misplaced block shows.
std::string PatternBytes(size_t size, unsigned seed);

}  // namespace nodes_test
