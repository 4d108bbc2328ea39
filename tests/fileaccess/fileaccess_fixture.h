// Script-level scenarios of the file-access root object: the plug-in is
// loaded through its exports and driven as page script drives it, on files in
// a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/support/test_support.h"

namespace fileaccess_test {

using testhost::Outcome;
using testhost::Value;

class FileAccess : public testhost::Scenario {
 protected:
  // A node made by the plug-in's openNode.
  Value Node(const std::string& path);
  // A node-like object made by script, which the plug-in must take at its word.
  Value MadeNode(const std::string& path, bool exists, bool isDir, bool isWritable = true);

  Outcome Read(const Value& node) { return testhost::Call(root, "readTextFile", {node}); }
  // method(node, args...) for one of the node-taking methods.
  Outcome Run(const std::string& method, const Value& node, const std::vector<Value>& more = {});

  testsupport::TempDir dir;
};

// The message with its "%s" filled by `path`, as the plug-in's printf would.
std::string Filled(const std::string& format, const std::string& path);

// Bytes 1 to 255 in a fixed pseudo-random order: no NUL to cut a result, no
// period that could hide a misplaced chunk.
std::string PatternBytes(size_t size, unsigned seed);

bool RunningAsRoot();

// A failed call as script sees it: the answer false and exactly this text thrown.
::testing::AssertionResult Refused(const Outcome& outcome, const std::string& message);

}  // namespace fileaccess_test
