// The iterator a directory listing hands script, and what no caller of the
// plug-in can reach through openNode (an empty path). Linked directly and
// wired to the stand-in browser's table.
#include "nodes/node_iterator.h"

#include <string>
#include <vector>

#include "framework/npn.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "testhost/script.h"
#include "tests/framework/framework_fixture.h"

namespace {

using testhost::Fn;
using testhost::Host;
using testhost::Outcome;
using testhost::Value;

// Builds iterators directly instead of through a directory listing, so each test picks the exact
// list. The paths a, b and c are only names: no test here creates them on disk.
class Iterator : public FrameworkTest {
 protected:
  Value Make(const std::vector<std::string>& paths) {
    // The class passed here is what makes the cast below valid. The new object comes with one
    // reference, which the returned Value takes over, so nothing here releases it.
    NPObject* object = NPN_CreateObject(npp(), &sNodeIterator_NPClass);
    static_cast<NodeIterator*>(object)->init(paths);
    return Value::TakeReference(object);
  }
  // The paths of the nodes next() hands out until it answers undefined.
  std::vector<std::string> Drain(const Value& iterator) {
    std::vector<std::string> paths;
    // A failed call ends the loop just as undefined does, so the result then holds only the paths
    // handed out before the failure.
    for (Outcome n; (n = testhost::Call(iterator, "next")).ok && n.value.isObject();) {
      paths.push_back(testhost::Get(n.value, "path").value.asString());
      // Stops after 17 paths, so an iterator that never answers undefined fails the comparison
      // instead of hanging the test.
      if (paths.size() > 16) break;
    }
    return paths;
  }
  const std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
};

TEST_F(Iterator, HandsOutEachPathOnceInOrderThenUndefined) {
  // The listing's paths, each a folder's path and an entry's name, as given.
  const Value iterator = Make({b, a, c});
  // The list is deliberately unsorted: an iterator that sorted its paths would give a, b, c and
  // fail here.
  EXPECT_EQ(Drain(iterator), (std::vector<std::string>{b, a, c}));
  // The end is a lasting state: further calls still succeed with undefined and raise nothing, and
  // the extra argument is ignored.
  for (int again = 0; again < 3; ++again) {
    const Outcome n = testhost::Call(iterator, "next", {Value(1)});
    EXPECT_TRUE(n.ok && n.value.isVoid());
    EXPECT_EQ(n.exception, "");
  }
  EXPECT_EQ(Drain(Make({})), std::vector<std::string>{});
}

TEST_F(Iterator, InitStartsAgainWithTheNewList) {
  const Value iterator = Make({a, b});
  // Draining first leaves the position at the end of two paths. If init kept that position, the
  // one-entry list that follows would yield nothing.
  ASSERT_EQ(Drain(iterator).size(), 2u);
  static_cast<NodeIterator*>(iterator.asObject())->init({c});
  EXPECT_EQ(Drain(iterator), std::vector<std::string>{c});
}

TEST_F(Iterator, NodesAreNewAndIndependent) {
  const Value one = Make({a});
  const Value two = Make({a});
  const Outcome first = testhost::Call(one, "next");
  const Outcome second = testhost::Call(two, "next");
  ASSERT_TRUE(first.value.isObject() && second.value.isObject());
  // Both outcomes still hold their nodes here, so different addresses prove two objects rather
  // than one address used twice.
  EXPECT_NE(first.value.asObject(), second.value.asObject());
  EXPECT_EQ(testhost::Get(first.value, "path").value.asString(),
            testhost::Get(second.value, "path").value.asString());
  // A node is handed out even though nothing exists at its path.
  EXPECT_FALSE(testhost::Get(first.value, "exists").value.asBool());
}

TEST_F(Iterator, PathWhoseNodeCannotBeMadeIsSkipped) {
  const Value iterator = Make({a, b, c});
  EXPECT_TRUE(testhost::Call(iterator, "next").ok);
  // Armed only after a has been handed out, so the creation that fails is the one for b.
  Host::get().failNth(Fn::createobject, 1);
  const Outcome failed = testhost::Call(iterator, "next");
  Host::get().clearFailures();
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exception, "NodeIterator::clone: Can not create node object");
  // The position moves on even when the node can't be made: of a, b and c only c is left, and b
  // isn't tried again.
  EXPECT_EQ(Drain(iterator), std::vector<std::string>{c});
}

TEST_F(Iterator, HasOnlyNextAndNoProperties) {
  const Value iterator = Make({a});
  EXPECT_TRUE(testhost::HasMethod(iterator, "next"));
  for (const char* name : {"Next", "clone", "path", "length"}) {
    EXPECT_FALSE(testhost::HasMethod(iterator, name)) << name;
    // Invoking an unknown name is refused without an exception, and "Next" shows that case counts.
    const Outcome invoked = testhost::Invoke(iterator, name);
    EXPECT_FALSE(invoked.ok) << name;
    EXPECT_EQ(invoked.exception, "") << name;
  }
  for (const char* name : {"next", "path", "length", "done"}) {
    EXPECT_FALSE(testhost::HasProperty(iterator, name)) << name;
    // Reading a name that isn't a property still succeeds, giving undefined without an exception;
    // even "next" reads this way, being a method only.
    const Outcome read = testhost::GetRaw(iterator, name);
    EXPECT_TRUE(read.ok && read.value.isVoid()) << name;
    EXPECT_EQ(read.exception, "") << name;
  }
  EXPECT_FALSE(testhost::InvokeDefault(iterator).ok);
  EXPECT_FALSE(testhost::Construct(iterator).ok);
  EXPECT_FALSE(testhost::Set(iterator, "next", Value(1)));
  EXPECT_FALSE(testhost::Enumerate(iterator));
  // Nothing above used up the one path.
  EXPECT_EQ(Drain(iterator), std::vector<std::string>{a});
}

using EmptyPath = FrameworkTest;

// openNode refuses an empty path itself; re-pointing a node can still hand
// init one.
TEST_F(EmptyPath, InitRaisesAndKeepsTheLeafName) {
  NPVariant made;
  ASSERT_TRUE(NodeObject::CreateResult(npp(), dir.file("doc.txt"), "unused", &made));
  const Value held = Value::Adopt(made);
  ASSERT_TRUE(held.isObject());
  NodeObject* node = static_cast<NodeObject*>(held.asObject());
  // Empties the list of exceptions, so that the check after init sees only what init raised.
  Host::get().takeExceptions();
  node->init("");
  EXPECT_EQ(Host::get().takeExceptions(),
            std::vector<std::string>{"NodeObject::init: Can not init NodeObject with empty path"});
  EXPECT_EQ(testhost::Get(held, "path").value.asString(), "");
  // The empty path replaces the old one, but the leaf name from the first init stays.
  EXPECT_EQ(testhost::Get(held, "leafName").value.asString(), "doc.txt");

  // Its parent is a node for the same empty path, made with the same complaint.
  const Outcome parent = testhost::Get(held, "parent");
  ASSERT_TRUE(parent.ok && parent.value.isObject());
  EXPECT_EQ(parent.exception, "NodeObject::init: Can not init NodeObject with empty path");
  EXPECT_EQ(testhost::Get(parent.value, "path").value.asString(), "");
}

using NodeCreation = FrameworkTest;

// Every creator hands its own message to the one creation sequence.
TEST_F(NodeCreation, RaisesTheCallersMessageWhenTheBrowserGivesNoObject) {
  Host::get().takeExceptions();
  Host::get().failNth(Fn::createobject, 1);
  NPVariant result;
  // Gives the variant a defined type beforehand, so the check below reads no uninitialised value
  // if the failed call leaves it untouched.
  SetVoidResult(&result);
  EXPECT_FALSE(NodeObject::CreateResult(npp(), dir.file("doc.txt"), "maker: no node", &result));
  EXPECT_EQ(result.type, NPVariantType_Void);
  EXPECT_EQ(Host::get().takeExceptions(), std::vector<std::string>{"maker: no node"});
}

TEST_F(NodeCreation, PutsTheNormalisedNodeIntoTheResult) {
  Host::get().takeExceptions();
  NPVariant result;
  // The one trailing separator is dropped by normalising, so the node's path ends in "doc.txt".
  // The assertion also guards result, which is read only after success.
  ASSERT_TRUE(NodeObject::CreateResult(npp(), dir.file("doc.txt") + testsupport::Separator(),
                                       "unused", &result));
  const Value node = Value::Adopt(result);
  ASSERT_TRUE(node.isObject());
  EXPECT_EQ(testhost::Get(node, "path").value.asString(), dir.file("doc.txt"));
  EXPECT_EQ(Host::get().takeExceptions(), std::vector<std::string>{});
}

}  // namespace
