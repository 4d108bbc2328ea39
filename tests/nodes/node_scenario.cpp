#include "tests/nodes/node_scenario.h"

namespace nodes_test {

namespace fs = std::filesystem;

std::string NodeScenario::Text(const Value& node, const char* property) {
  const Outcome read = testhost::Get(node, property);
  EXPECT_TRUE(read.ok && read.value.isString()) << property << ": " << read.exception;
  return read.value.isString() ? read.value.asString() : "<no string>";
}

bool NodeScenario::Test(const Value& node, const char* property) {
  const Outcome read = testhost::Get(node, property);
  EXPECT_TRUE(read.ok && read.value.isBool()) << property << ": " << read.exception;
  EXPECT_EQ(read.exception, "") << property;
  return read.value.isBool() && read.value.asBool();
}

Value NodeScenario::Parent(const Value& node) {
  const Outcome read = testhost::Get(node, "parent");
  EXPECT_TRUE(read.ok && read.value.isObject()) << "parent: " << read.exception;
  return read.value;
}

// The old folder is saved by the initialiser, before the body moves the process.
ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path)
    : m_previous(fs::current_path()) {
  fs::current_path(fs::u8path(path));
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() { fs::current_path(m_previous); }

std::string WorkingDirectory() { return fs::current_path().u8string(); }

}  // namespace nodes_test
