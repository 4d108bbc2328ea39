// Whatever script passes, the plug-in answers: every call of every root
// method with every mix of argument types either succeeds or fails with a
// script exception, and leaks nothing (the fixture checks every reference and
// block). Node arguments whose properties have the wrong types are part of
// the mix.
#include <string>
#include <vector>

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using AnyInput = FileAccess;

TEST_F(AnyInput, EveryMethodAnswersEveryMixOfArguments) {
  const std::string made = dir.file("made.txt");
  const std::vector<Value> values = {
      Value(),
      Value::Null(),
      Value(true),
      Value(0),
      Value(-1.5),
      Value(""),
      Value("QUJD"),
      Value(std::string("QU\0JD", 5)),
      hostObject({}),
      MadeNode(made, false, false),
      hostObject({{"exists", 5}, {"path", 7}, {"isDir", "yes"}, {"isWritable", Value::Null()}}),
      hostObject({{"exists", true}, {"path", Value::Null()}, {"isDir", false}}),
      Node(dir.file("node.txt")),
      Node(dir.path()),
  };
  std::vector<std::vector<Value>> argumentLists = {{}};
  for (const Value& first : values) {
    argumentLists.push_back({first});
    for (const Value& second : values) argumentLists.push_back({first, second});
  }
  argumentLists.push_back({values.back(), Value("x"), Value(3)});

  int succeeded = 0, failed = 0;
  // makeDirectory last: the folders it makes would change what the others meet.
  for (const char* method :
       {"openNode", "readTextFile", "writeTextFile", "appendTextFile", "writeBase64ToFile",
        "getDefaultDir", "getNodesInDir", "makeDirectory"}) {
    for (const std::vector<Value>& args : argumentLists) {
      const Outcome o = testhost::Call(root, method, args);
      if (o.ok) {
        ++succeeded;
        continue;
      }
      ++failed;
      std::string shown;
      for (const Value& a : args) shown += a.describe() + " ";
      EXPECT_FALSE(o.exception.empty()) << method << "( " << shown << ") failed silently";
    }
  }
  // The mix holds calls that must work and calls that must not.
  EXPECT_GT(succeeded, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace fileaccess_test
