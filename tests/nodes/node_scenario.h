// Script-level scenarios of node objects: the plug-in is loaded through its
// exports and nodes come from the root object's openNode, as page script gets
// them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testhost/scenario.h"
#include "tests/support/script_outcome.h"
#include "tests/support/test_support.h"

namespace nodes_test {

using testhost::Outcome;
using testhost::Value;

class NodeScenario : public testhost::Scenario {
 protected:
  // openNode(path); fails the test when no node comes back.
  Value Node(const std::string& path) { return testsupport::OpenNode(root, path); }
  std::string Text(const Value& node, const char* property);
  bool Test(const Value& node, const char* property);
  Value Parent(const Value& node);

  testsupport::TempDir dir;
};

// Moves the process into a folder for the scope (the plug-in joins bare names
// to it) and back afterwards.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& path);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::filesystem::path m_previous;
};

// The working directory as the system reports it to the plug-in.
std::string WorkingDirectory();

}  // namespace nodes_test
