// Script-level scenarios of the file-access root object: the plug-in is
// loaded through its exports and driven as page script drives it, on files in
// a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/support/expected_text.h"
#include "tests/support/script_outcome.h"
#include "tests/support/test_support.h"

namespace fileaccess_test {

using testhost::Outcome;
using testhost::Value;

class FileAccess : public testhost::Scenario {
 protected:
  // A node made by the plug-in's openNode.
  Value Node(const std::string& path) { return testsupport::OpenNode(root, path); }
  // A node-like object made by script, which the plug-in must take at its word.
  Value MadeNode(const std::string& path, bool exists, bool isDir, bool isWritable = true);

  Outcome Read(const Value& node) { return testhost::Call(root, "readTextFile", {node}); }
  // method(node, args...) for one of the node-taking methods.
  Outcome Run(const std::string& method, const Value& node, const std::vector<Value>& more = {});

  testsupport::TempDir dir;
};

using testsupport::Filled;
using testsupport::NulFreeBytes;
using testsupport::Refused;

bool RunningAsRoot();

}  // namespace fileaccess_test
