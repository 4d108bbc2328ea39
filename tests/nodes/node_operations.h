// The node's five methods as script calls them: helpers shared by the tests
// of re-pointing, copying, moving and removing.
#pragma once

#include <string>
#include <vector>

#include "tests/nodes/node_scenario.h"
#include "tests/support/expected_text.h"
#include "tests/support/script_outcome.h"

namespace nodes_test {

class NodeOperations : public NodeScenario {
 protected:
  // node.method(args...)
  Outcome Run(const Value& node, const char* method, const std::vector<Value>& args = {});
  // A node-like object made by script, with the three properties of the
  // node test.
  Value MadeNode(const std::string& path, bool exists, bool isDir);
  // The log records written since the last call, without their time lines.
  std::string TakeRecords() { return testsupport::TakeLogRecords(logPath()); }
  std::string logPath() const { return dir.file("diag.log"); }

  testsupport::ScopedEnv logOn{"CORVANE_LOG", "on"};
  testsupport::ScopedEnv logFile{"CORVANE_LOGPATH", logPath().c_str()};
};

using testsupport::Done;
using testsupport::Filled;
using testsupport::PatternBytes;
using testsupport::Refused;

}  // namespace nodes_test
