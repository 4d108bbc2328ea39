/*
 * Calls node methods through the test host and builds script objects with the three properties
 * tests use as targets.
 */
#include "tests/nodes/node_operations.h"

namespace nodes_test {

Outcome NodeOperations::Run(const Value& node, const char* method, const std::vector<Value>& args) {
  return testhost::Call(node, method, args);
}

Value NodeOperations::MadeNode(const std::string& path, bool exists, bool isDir) {
  return hostObject({{"exists", exists}, {"path", path}, {"isDir", isDir}});
}

}  // namespace nodes_test
