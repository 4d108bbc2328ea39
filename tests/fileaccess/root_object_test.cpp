// The root object: its method table, openNode and the node test that every
// node-taking method starts with.
#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testhost::Call;
using testhost::Fn;

// The methods that start with the node test. openNode is left out because it takes a path string.
const char* const kNodeMethods[] = {"readTextFile",      "writeTextFile", "appendTextFile",
                                    "writeBase64ToFile", "makeDirectory", "getNodesInDir"};

using RootObject = FileAccess;

// Names differing only in letter case stand beside the real ones, so a lookup that ignores case
// would fail here.
TEST_F(RootObject, AnswersItsMethodsByExactNameAndNoProperty) {
  struct Case {
    const char* name;
    bool method;
  };
  const Case cases[] = {
      {"openNode", true},       {"readTextFile", true},       {"writeTextFile", true},
      {"appendTextFile", true}, {"writeBase64ToFile", true},  {"OpenNode", false},
      {"readtextfile", false},  {"writeBase64toFile", false}, {"getNodesInDir", true},
      {"getnodesindir", false}, {"getDefaultDir", true},      {"makeDirectory", true},
      {"GetDefaultDir", false}, {"makedirectory", false},     {"", false},
      {"path", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testhost::HasMethod(root, c.name), c.method) << c.name;
    EXPECT_FALSE(testhost::HasProperty(root, c.name)) << c.name;
    // An unknown name fails with an empty exception text, unlike a refused argument, which carries
    // a message naming the method.
    if (!c.method) {
      const Outcome o = testhost::Invoke(root, c.name, {Value(dir.file("x"))});
      EXPECT_FALSE(o.ok) << c.name;
      EXPECT_EQ(o.exception, "") << c.name;
    }
  }
  // Reading a method's name as a property succeeds and gives undefined; it is not an error.
  const Outcome property = testhost::GetRaw(root, "openNode");
  EXPECT_TRUE(property.ok);
  EXPECT_TRUE(property.value.isVoid());
  EXPECT_FALSE(testhost::InvokeDefault(root).ok);
  EXPECT_FALSE(testhost::Construct(root).ok);
}

// Three refusals are told apart: no argument, a first argument that is no string, and an empty
// string. Numbers, booleans and objects are not converted to text, and a valid second argument
// does not make up for an empty first one.
TEST_F(RootObject, OpenNodeRefusesWhatIsNoPath) {
  struct Case {
    std::vector<Value> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "openNode: Expecting file path"},
      {{Value(5)}, "openNode: Argument must be string"},
      {{Value(1.5)}, "openNode: Argument must be string"},
      {{Value(true)}, "openNode: Argument must be string"},
      {{Value::Null()}, "openNode: Argument must be string"},
      {{Value()}, "openNode: Argument must be string"},
      {{hostObject({{"path", Value("/tmp")}})}, "openNode: Argument must be string"},
      {{Value("")}, "openNode: Path can not be empty string"},
      {{Value(""), Value("/tmp")}, "openNode: Path can not be empty string"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Refused(Call(root, "openNode", c.args), c.message));
  }
}

TEST_F(RootObject, OpenNodeGivesANewNodeForEveryCallWithoutLookingAtTheFile) {
  const std::string missing = dir.file("not-there.txt");
  const Outcome first = Call(root, "openNode", {missing});
  const Outcome second = Call(root, "openNode", {missing});
  ASSERT_TRUE(first.ok && second.ok);
  ASSERT_TRUE(first.value.isObject() && second.value.isObject());
  // Both outcomes are still held here, so the two objects are alive together and different
  // addresses do mean different nodes.
  EXPECT_NE(first.value.asObject(), second.value.asObject());
  EXPECT_EQ(testhost::Get(first.value, "path").value.asString(), missing);
  EXPECT_EQ(testhost::Get(second.value, "path").value.asString(), missing);
  EXPECT_FALSE(testhost::Get(first.value, "exists").value.asBool());
  EXPECT_FALSE(testsupport::PathExists(missing));
}

TEST_F(RootObject, OpenNodeReportsANodeTheBrowserWouldNotMake) {
  // The first object creation asked of the host fails, and openNode has to turn that into its own
  // message.
  host().failNth(Fn::createobject, 1);
  EXPECT_TRUE(
      Refused(Call(root, "openNode", {dir.file("a")}), "openNode: Can not create node object"));
}

TEST_F(RootObject, NodeTakingMethodsRefuseWhatIsNoNode) {
  struct Case {
    const char* label;
    std::vector<Value> args;
    // The test asks for "exists", then "path", then "isDir", and stops at the first one missing.
    // An object without "path" therefore costs two questions, and a value that is no object costs
    // none.
    int propertyQuestions;  // hasProperty calls the node test may make
  };
  const std::string file = dir.file("f.txt");
  const Case cases[] = {
      {"no argument", {}, 0},
      {"a path string", {Value(file), Value("text")}, 0},
      {"a number", {Value(5), Value("text")}, 0},
      {"null", {Value::Null(), Value("text")}, 0},
      {"no exists", {hostObject({{"path", file}, {"isDir", false}}), Value("QUJD")}, 1},
      {"no path", {hostObject({{"exists", true}, {"isDir", false}}), Value("QUJD")}, 2},
      {"no isDir", {hostObject({{"exists", true}, {"path", file}}), Value("QUJD")}, 3},
  };
  for (const char* method : kNodeMethods) {
    for (const Case& c : cases) {
      // The host's counter runs on through all methods and cases, so each case compares against
      // its own starting value.
      const int asked = host().callCount(Fn::hasproperty);
      EXPECT_TRUE(Refused(Call(root, method, c.args),
                          std::string(method) + ": Expecting node object as argument"))
          << c.label;
      EXPECT_EQ(host().callCount(Fn::hasproperty) - asked, c.propertyQuestions)
          << method << ", " << c.label;
    }
    // The file still being absent after all the cases shows that the writing methods refuse the
    // node before they touch the disk.
    EXPECT_FALSE(testsupport::PathExists(file)) << method;
  }
}

TEST_F(RootObject, AScriptMadeNodeIsTakenAtItsWord) {
  // The object claims a file that is missing and writable; its path is the
  // one written and read, whatever the file system would say.
  const std::string file = dir.file("made.txt");
  // This node keeps saying that its file does not exist, even after the writes below have made it.
  const Value node = MadeNode(file, false, false);
  ASSERT_TRUE(Run("writeTextFile", node, {Value("one")}).ok);
  ASSERT_TRUE(Run("appendTextFile", node, {Value(" two")}).ok);
  ASSERT_TRUE(Run("writeBase64ToFile", node, {Value("IHRocmVl")}).ok);
  // The first write puts the UTF-8 mark at the start; the other two calls add to the end without
  // another mark. The Base64 text supplies " three".
  EXPECT_EQ(testsupport::ReadWholeFile(file), "\xEF\xBB\xBFone two three");
  // The file is on disk by now, yet reading is refused because the node's "exists" is still false.
  const Outcome missing = Read(node);
  EXPECT_TRUE(Refused(missing, Filled("readTextFile: File %s does not exists", file)));
  // A second object with the same path but "exists" true reads the file, and the mark is gone from
  // the result.
  const Outcome read = Read(MadeNode(file, true, false));
  ASSERT_TRUE(read.ok) << read.exception;
  EXPECT_EQ(read.value.asString(), "one two three");
}

}  // namespace
}  // namespace fileaccess_test
