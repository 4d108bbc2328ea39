// The root object's lastError: the message of the instance's last script call
// that failed (of the root, its nodes or its iterators), "" once a method call
// succeeds; property reads that succeed, its own included, leave it.
#include <functional>

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testhost::Call;
using testhost::Fn;
using testhost::Get;

class LastError : public FileAccess {
 protected:
  // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. The
  // fallback text matches no expected message, so the caller's comparison fails as well.
  std::string LastErrorText() {
    const Outcome read = Get(root, "lastError");
    EXPECT_TRUE(read.ok && read.value.isString()) << read.exception;
    EXPECT_EQ(read.exception, "");
    return read.value.isString() ? read.value.asString() : "<no string>";
  }
};

TEST_F(LastError, IsEmptyAtFirstAndReadOnly) {
  EXPECT_TRUE(testhost::HasProperty(root, "lastError"));
  EXPECT_FALSE(testhost::HasMethod(root, "lastError"));
  EXPECT_EQ(LastErrorText(), "");
  // The refused assignment must not count as a failed call either: lastError stays empty after it.
  EXPECT_FALSE(testhost::Set(root, "lastError", Value("x")));
  EXPECT_EQ(LastErrorText(), "");
}

TEST_F(LastError, TellsTheLastCallOfRootNodesAndIterators) {
  testsupport::WriteWholeFile(dir.file("file"), "text");
  const Value file = Node(dir.file("file"));
  const Value missing = Node(dir.file("missing"));
  const Value folder = Node(dir.path());
  const Value iterator = Call(root, "getNodesInDir", {folder}).value;
  ASSERT_TRUE(iterator.isObject());

  // Each step runs after the one before; the record is what the step left.
  struct Step {
    const char* what;
    // Held as a function so that it runs in the loop. Calls made while the array is being built
    // would all be over before the first check of lastError.
    std::function<Outcome()> call;
    bool ok;
    std::string lastError;
  };
  const std::string missingMessage =
      Filled("readTextFile: File %s does not exists", dir.file("missing"));
  // The order matters, since a step that reads a property expects the message left by the step
  // before it. Reading "path" keeps the refusal of the "a path" argument, and "exists" on the
  // missing file succeeds and keeps missingMessage. Moving or adding a step changes what its
  // successors must expect.
  const Step steps[] = {
      {"root method failing", [&] { return Call(root, "openNode", {}); }, false,
       "openNode: Expecting file path"},
      {"root method succeeding", [&] { return Read(file); }, true, ""},
      {"node argument refused", [&] { return Call(root, "readTextFile", {Value("a path")}); },
       false, "readTextFile: Expecting node object as argument"},
      {"node property read that succeeds", [&] { return Get(file, "path"); }, true,
       "readTextFile: Expecting node object as argument"},
      {"root method on a missing file", [&] { return Read(missing); }, false, missingMessage},
      {"node test", [&] { return Get(missing, "exists"); }, true, missingMessage},
      {"node method failing", [&] { return Call(file, "append", {Value(5)}); }, false,
       "NodeObject::append: Argument must be string"},
      {"iterator method succeeding", [&] { return Call(iterator, "next"); }, true, ""},
      {"a node-like object whose path is no string",
       [&] {
         // The object has the properties a node is asked for, so it gets past the "Expecting node
         // object" refusal and fails on the number in path. That message carries no method name in
         // front.
         return Call(
             root, "readTextFile",
             {hostObject({{"exists", Value(true)}, {"path", Value(5)}, {"isDir", Value(false)}})});
       },
       false, "Could not get property path"},
      {"node method succeeding", [&] { return Call(file, "clone"); }, true, ""},
  };
  for (const Step& step : steps) {
    const Outcome outcome = step.call();
    EXPECT_EQ(outcome.ok, step.ok) << step.what << ": " << outcome.exception;
    EXPECT_EQ(LastErrorText(), step.lastError) << step.what;
    // The second read would find "" if reading lastError cleared it or counted as a succeeding
    // method call.
    EXPECT_EQ(LastErrorText(), step.lastError) << step.what << ", read again";
  }
}

// The browser may be unable to raise the message at all; script can still
// read it here.
TEST_F(LastError, KeepsTheMessageTheBrowserCouldNotRaise) {
  // Armed right before the call, so that the first getvalue request openNode causes is the one
  // refused.
  host().failNth(Fn::getvalue, 1);
  EXPECT_FALSE(Call(root, "openNode", {Value("")}).ok);
  EXPECT_EQ(LastErrorText(), "openNode: Path can not be empty string");
}

TEST_F(LastError, TellsOfAPropertyReadThatFailed) {
  // The node is made before the failure is armed; otherwise openNode could use up the refused
  // allocation instead of the property read. No file "x" is created, as the path is asked for and
  // not the file.
  const Value node = Node(dir.file("x"));
  host().failNth(Fn::memalloc, 1);
  const Outcome outcome = Get(node, "path");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(LastErrorText(), "NodeObject::GetProperty: Can not allocate memory");
}

// Both instances come from the same loaded library, so a message kept per library would show up in
// the first root too. The last check proves that the failure was recorded at all, which the empty
// text alone would not.
TEST_F(LastError, BelongsToItsInstance) {
  testhost::Instance other(*library, testhost::MimeTypeUnderTest());
  ASSERT_EQ(other.newError(), NPERR_NO_ERROR);
  const Value otherRoot = other.scriptable();
  EXPECT_FALSE(Call(otherRoot, "openNode", {Value("")}).ok);
  EXPECT_EQ(LastErrorText(), "");
  EXPECT_EQ(Get(otherRoot, "lastError").value.asString(), "openNode: Path can not be empty string");
}

}  // namespace
}  // namespace fileaccess_test
