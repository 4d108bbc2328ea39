// The node's methods as script sees them: which names are methods, the
// argument rules and messages of each, re-pointing by append and moveTo, and
// clone. Copy and removal have their own tests.
#include <string>
#include <vector>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

using testhost::Fn;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::Separator;
using testsupport::WriteWholeFile;

const std::string kSep(1, Separator());
const std::string kForeign(1, Separator() == '/' ? '\\' : '/');

using NodeMethods = NodeOperations;

TEST_F(NodeMethods, OffersItsFiveMethodsByExactName) {
  const Value node = Node(dir.path());
  for (const char* name : {"append", "clone", "copyTo", "moveTo", "remove"}) {
    EXPECT_TRUE(testhost::HasMethod(node, name)) << name;
    EXPECT_FALSE(testhost::HasProperty(node, name)) << name;
  }
  for (const char* name : {"Append", "CLONE", "copy", "move", "delete", "path", "next", ""}) {
    EXPECT_FALSE(testhost::HasMethod(node, name)) << name;
    const Outcome called = testhost::Invoke(node, name);
    EXPECT_FALSE(called.ok) << name;
    EXPECT_EQ(called.exception, "") << name;
  }
}

TEST_F(NodeMethods, AppendRepointsWithoutTouchingTheFileSystem) {
  struct Case {
    std::string name;
    std::string path;  // after the append, relative to dir
    std::string leaf;
  };
  const Case cases[] = {
      {"a", kSep + "a", "a"},
      {"", "", dir.path().substr(dir.path().rfind(Separator()) + 1)},
      {".", kSep + ".", "."},
      {"..", kSep + "..", ".."},
      {"x" + kForeign + "y", kSep + "x" + kSep + "y", "y"},  // two levels down
      {"trailing" + kForeign, kSep + "trailing", "trailing"},
  };
  for (const Case& c : cases) {
    const Value node = Node(dir.path());
    EXPECT_TRUE(Done(Run(node, "append", {Value(c.name), Value(5)}))) << c.name;
    EXPECT_EQ(Text(node, "path"), dir.path() + c.path) << c.name;
    EXPECT_EQ(Text(node, "leafName"), c.leaf) << c.name;
  }
  EXPECT_TRUE(Done(Run(Node(dir.path()), "append", {Value("a")})));
  EXPECT_FALSE(PathExists(dir.file("a")));
}

// A root is the one path that ends in its separator: a name goes straight
// after it, since a second separator in front makes a network share's name on
// Windows.
TEST_F(NodeMethods, AppendAndMoveToIntoARootAddNoSecondSeparator) {
  const Value node = Node(kSep);
  ASSERT_EQ(Text(node, "path"), kSep);
  EXPECT_TRUE(Done(Run(node, "append", {Value("a")})));
  EXPECT_EQ(Text(node, "path"), kSep + "a");
  EXPECT_EQ(Text(node, "leafName"), "a");

  // A source that is not there fails the rename and shows the path it was
  // to take; nothing is moved.
  const Value missing = Node(dir.file("missing"));
  EXPECT_TRUE(Refused(Run(missing, "moveTo", {MadeNode(kSep, true, true)}),
                      Filled("NodeObject::moveTo: Can not move node %s to %s", dir.file("missing"),
                             kSep + "missing")));
}

TEST_F(NodeMethods, AppendRefusesWhatIsNoLeafName) {
  const Value node = Node(dir.path());
  const std::vector<std::vector<Value>> notStrings = {
      {}, {Value(5)}, {Value(true)}, {Value::Null()}, {Value()}, {node}};
  for (const std::vector<Value>& args : notStrings) {
    EXPECT_TRUE(Refused(Run(node, "append", args), "NodeObject::append: Argument must be string"));
  }
  for (const std::string& name : {"a" + kSep + "b", kSep, kSep + "a", "a" + kSep}) {
    EXPECT_TRUE(Refused(Run(node, "append", {Value(name)}),
                        "NodeObject::append: Argument must be leaf file name"))
        << name;
  }
  EXPECT_EQ(Text(node, "path"), dir.path());
}

TEST_F(NodeMethods, CloneIsANewNodeForTheSamePath) {
  const Value node = Node(dir.file("sub") + kSep + kSep);  // keeps one trailing separator
  const std::string path = Text(node, "path");
  ASSERT_EQ(path, dir.file("sub") + kSep);
  const Outcome cloned = Run(node, "clone", {Value(1)});
  ASSERT_TRUE(cloned.ok && cloned.value.isObject()) << cloned.exception;
  EXPECT_NE(cloned.value.asObject(), node.asObject());
  EXPECT_EQ(Text(cloned.value, "path"), dir.file("sub"));  // normalised again
  EXPECT_EQ(Text(cloned.value, "leafName"), "sub");
  EXPECT_EQ(Text(node, "path"), path);

  // The two are independent: re-pointing one leaves the other.
  ASSERT_TRUE(Done(Run(cloned.value, "append", {Value("deeper")})));
  EXPECT_EQ(Text(node, "path"), path);

  host().failNth(Fn::createobject, 1);
  EXPECT_TRUE(Refused(Run(node, "clone"), "NodeObject::clone: Can not create node object"));
}

TEST_F(NodeMethods, MoveToRenamesAndRepoints) {
  WriteWholeFile(dir.file("file.txt"), "moved bytes");
  std::filesystem::create_directory(std::filesystem::u8path(dir.file("into")));
  const Value node = Node(dir.file("file.txt"));

  // Into an existing folder, keeping the leaf name.
  ASSERT_TRUE(Done(Run(node, "moveTo", {Node(dir.file("into"))})));
  const std::string inFolder = dir.file("into") + kSep + "file.txt";
  EXPECT_EQ(Text(node, "path"), inFolder);
  EXPECT_EQ(ReadWholeFile(inFolder), "moved bytes");
  EXPECT_FALSE(PathExists(dir.file("file.txt")));

  // Onto a missing path: exactly that name.
  ASSERT_TRUE(Done(Run(node, "moveTo", {Node(dir.file("renamed.txt")), Value(5)})));
  EXPECT_EQ(Text(node, "path"), dir.file("renamed.txt"));
  EXPECT_EQ(Text(node, "leafName"), "renamed.txt");
  EXPECT_EQ(ReadWholeFile(dir.file("renamed.txt")), "moved bytes");

  // A folder moves whole.
  WriteWholeFile(dir.file("into") + kSep + "inner", "inner");
  const Value folder = Node(dir.file("into"));
  ASSERT_TRUE(Done(Run(folder, "moveTo", {Node(dir.file("folder"))})));
  EXPECT_EQ(ReadWholeFile(dir.file("folder") + kSep + "inner"), "inner");
}

TEST_F(NodeMethods, MoveToUsesAScriptObjectsValues) {
  WriteWholeFile(dir.file("a.txt"), "a");
  std::filesystem::create_directory(std::filesystem::u8path(dir.file("d")));
  const Value node = Node(dir.file("a.txt"));
  // isDir decides, whatever the path is: here a folder taken for a new name
  // fails (it is not empty), and a missing path taken for a folder fails.
  WriteWholeFile(dir.file("d") + kSep + "keep", "keep");
  EXPECT_FALSE(Run(node, "moveTo", {MadeNode(dir.file("d"), true, false)}).ok);
  EXPECT_TRUE(Refused(Run(node, "moveTo", {MadeNode(dir.file("none"), false, true)}),
                      Filled("NodeObject::moveTo: Can not move node %s to %s", dir.file("a.txt"),
                             dir.file("none") + kSep + "a.txt")));
  EXPECT_EQ(Text(node, "path"), dir.file("a.txt"));
  ASSERT_TRUE(Done(Run(node, "moveTo", {MadeNode(dir.file("d"), false, true)})));
  EXPECT_EQ(Text(node, "path"), dir.file("d") + kSep + "a.txt");
}

TEST_F(NodeMethods, AFailedMoveLeavesTheNode) {
  const Value node = Node(dir.file("missing"));
  EXPECT_TRUE(Refused(Run(node, "moveTo", {Node(dir.file("elsewhere"))}),
                      Filled("NodeObject::moveTo: Can not move node %s to %s", dir.file("missing"),
                             dir.file("elsewhere"))));
  EXPECT_EQ(Text(node, "path"), dir.file("missing"));
  EXPECT_EQ(TakeRecords(), Filled(" Error: NodeObject::moveTo: Can not move node %s to %s\n",
                                  dir.file("missing"), dir.file("elsewhere")));
}

TEST_F(NodeMethods, CopyToAndMoveToWantANodeObject) {
  const Value node = Node(dir.path());
  const std::vector<std::vector<Value>> notNodes = {
      {},
      {Value(dir.file("x"))},
      {Value(3)},
      {Value::Null()},
      {hostObject({{"path", Value(dir.file("x"))}, {"isDir", false}})},   // no "exists"
      {hostObject({{"exists", false}, {"isDir", false}})},                // no "path"
      {hostObject({{"exists", false}, {"path", Value(dir.file("x"))}})},  // no "isDir"
      {Value(3), Node(dir.file("x"))},
  };
  for (const char* method : {"copyTo", "moveTo"}) {
    for (const std::vector<Value>& args : notNodes) {
      EXPECT_TRUE(Refused(Run(node, method, args), std::string("NodeObject::") + method +
                                                       ": Expecting node object as argument"))
          << method << " with " << args.size() << " arguments";
    }
  }
}

// The target's properties, in the order each method reads them; a refused
// read fails the call with the reader's message, and the boundary logs the
// thrown text after it.
TEST_F(NodeMethods, ARefusedTargetPropertyFailsTheCallAndIsLogged) {
  struct Case {
    const char* method;
    std::vector<const char*> reads;
  };
  const Case cases[] = {{"copyTo", {"path", "exists"}}, {"moveTo", {"path", "isDir"}}};
  WriteWholeFile(dir.file("source"), "source");
  for (const bool scriptMade : {false, true}) {
    for (const Case& c : cases) {
      for (size_t i = 0; i < c.reads.size(); ++i) {
        const Value node = Node(dir.file("source"));
        const Value target =
            scriptMade ? MadeNode(dir.file("target"), false, false) : Node(dir.file("target"));
        TakeRecords();
        host().failNth(Fn::getproperty, static_cast<int>(i) + 1);
        const std::string name = c.reads[i];
        EXPECT_TRUE(Refused(Run(node, c.method, {target}), "Could not get property " + name))
            << c.method;
        host().clearFailures();
        EXPECT_EQ(TakeRecords(), " Error: Could not get property " + name +
                                     "\n Error: Exception caught [Could not get properity " + name +
                                     "]\n")
            << c.method;
        EXPECT_EQ(Text(node, "path"), dir.file("source"));
      }
    }
  }
  EXPECT_EQ(ReadWholeFile(dir.file("source")), "source");
  EXPECT_FALSE(PathExists(dir.file("target")));
}

}  // namespace
}  // namespace nodes_test
