// remove() on every build: files and whole trees go, a missing path is no
// failure, and the node keeps naming what it named.
#include <filesystem>
#include <string>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::In;
using testsupport::PathExists;
using testsupport::WriteWholeFile;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class NodeRemove : public NodeOperations {};

TEST_F(NodeRemove, RemovesFilesAndWholeTrees) {
  const std::string tree = dir.file("tree");
  // The tree mixes files at several depths with an empty folder, so removal has to descend, and
  // come back up, more than once.
  fs::create_directories(fs::u8path(In(In(In(tree, "a"), "b"), "c")));
  fs::create_directories(fs::u8path(In(tree, "empty")));
  WriteWholeFile(In(tree, "top.txt"), "top");
  WriteWholeFile(In(In(tree, "a"), "mid.txt"), "mid");
  WriteWholeFile(In(In(In(In(tree, "a"), "b"), "c"), "low.txt"), "low");
  WriteWholeFile(In(tree, "\xC3\xA9t\xC3\xA9.txt"), "wide");
  WriteWholeFile(dir.file("beside.txt"), "beside");

  // The order matters: the single file goes while its tree still stands, then the tree goes with
  // all that is left in it.
  for (const std::string& path : {In(tree, "top.txt"), tree}) {
    const Value node = Node(path);
    // The extra argument must not make the call fail.
    EXPECT_TRUE(Done(Run(node, "remove", {Value(1)}))) << path;
    EXPECT_FALSE(PathExists(path)) << path;
    EXPECT_EQ(Text(node, "path"), path);
    EXPECT_FALSE(Test(node, "exists"));
  }
  EXPECT_TRUE(PathExists(dir.file("beside.txt")));
}

TEST_F(NodeRemove, AMissingPathIsRemovedAlready) {
  // The second path lacks its folder too, which must count as removed already just the same.
  for (const std::string& path : {dir.file("missing"), In(dir.file("no-folder"), "missing")}) {
    const Outcome removed = Run(Node(path), "remove");
    EXPECT_TRUE(removed.ok) << path;
    EXPECT_EQ(removed.exception, "") << path;
    EXPECT_FALSE(PathExists(path)) << path;  // not made by a writability test
  }
}

TEST_F(NodeRemove, ASecondRemoveFindsNothingToDo) {
  WriteWholeFile(dir.file("once"), "once");
  const Value node = Node(dir.file("once"));
  EXPECT_TRUE(Done(Run(node, "remove")));
  EXPECT_TRUE(Run(node, "remove").ok);
}

}  // namespace
}  // namespace nodes_test
