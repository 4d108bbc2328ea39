// A node that a listing gave names its entry for its whole life: here a
// backslash is a byte of a name, so "a\b" and the file b in the folder a are
// two files, and no call on the listed node may land on the other one.
#include <set>
#include <string>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

class ListedNames : public NodeOperations {
 protected:
  void SetUp() override {
    NodeOperations::SetUp();
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("x\\y"));
    WriteWholeFile(dir.file("a/b"), "another file");
    WriteWholeFile(dir.file("a\\b"), "the entry");
  }
  // The node that listing `folder` gives for its entry `name`.
  Value Listed(const std::string& folder, const std::string& name) {
    return Listed(Node(folder), name);
  }
  Value Listed(const Value& folder, const std::string& name) {
    const Outcome listing = testhost::Call(root, "getNodesInDir", {folder});
    EXPECT_TRUE(listing.ok && listing.value.isObject()) << listing.exception;
    for (Outcome n = testhost::Call(listing.value, "next"); n.ok && n.value.isObject();
         n = testhost::Call(listing.value, "next")) {
      if (Text(n.value, "leafName") == name) return n.value;
    }
    ADD_FAILURE() << "no listed entry " << name;
    return Value();
  }
  Value Clone(const Value& node) {
    const Outcome copy = Run(node, "clone");
    EXPECT_TRUE(copy.ok && copy.value.isObject()) << copy.exception;
    return copy.value;
  }
  void ExpectOtherFileWhole() { EXPECT_EQ(ReadWholeFile(dir.file("a/b")), "another file"); }
};

TEST_F(ListedNames, CloneAndParentKeepTheListedBytes) {
  const Value listed = Listed(dir.path(), "a\\b");
  const Value clone = Clone(listed);
  EXPECT_EQ(Text(clone, "path"), dir.file("a\\b"));
  EXPECT_EQ(Text(clone, "leafName"), "a\\b");
  ASSERT_TRUE(Done(Run(clone, "remove")));
  EXPECT_FALSE(PathExists(dir.file("a\\b")));
  ExpectOtherFileWhole();

  WriteWholeFile(dir.file("x\\y/inner"), "inner");
  const Value inner = Listed(Listed(dir.path(), "x\\y"), "inner");
  EXPECT_EQ(Text(inner, "path"), dir.file("x\\y/inner"));
  EXPECT_EQ(Text(Parent(inner), "path"), dir.file("x\\y"));
  EXPECT_EQ(Text(Parent(inner), "leafName"), "x\\y");
}

TEST_F(ListedNames, AMovedNodeNamesWhatWasMoved) {
  const Value listed = Listed(dir.path(), "a\\b");
  std::filesystem::create_directories(dir.file("t"));
  // Into a folder: the listed leaf name is kept as it is.
  ASSERT_TRUE(Done(Run(listed, "moveTo", {Node(dir.file("t"))})));
  EXPECT_EQ(Text(listed, "path"), dir.file("t/a\\b"));
  EXPECT_EQ(ReadWholeFile(dir.file("t/a\\b")), "the entry");
  // A listed target keeps its bytes too.
  std::filesystem::create_directories(dir.file("t/c\\d"));
  ASSERT_TRUE(Done(Run(listed, "moveTo", {Listed(dir.file("t"), "c\\d")})));
  EXPECT_EQ(Text(listed, "path"), dir.file("t/c\\d/a\\b"));
  ASSERT_TRUE(Done(Run(listed, "remove")));
  EXPECT_FALSE(PathExists(dir.file("t/c\\d/a\\b")));
  ExpectOtherFileWhole();
}

TEST_F(ListedNames, AppendKeepsTheFolderAndNormalisesOnlyTheName) {
  const Value folder = Listed(dir.path(), "x\\y");
  ASSERT_TRUE(Done(Run(folder, "append", {Value("f")})));
  EXPECT_EQ(Text(folder, "path"), dir.file("x\\y/f"));
  // The name is script's text: its backslash is a separator.
  const Value other = Listed(dir.path(), "x\\y");
  ASSERT_TRUE(Done(Run(other, "append", {Value("p\\q")})));
  EXPECT_EQ(Text(other, "path"), dir.file("x\\y/p/q"));
  EXPECT_EQ(Text(other, "leafName"), "q");
}

}  // namespace
}  // namespace nodes_test
