// A page can end the plug-in's instance from inside a call of the plug-in: a
// getter of an object the plug-in reads removes the plug-in's element, and
// the browser runs NPP_Destroy inside that read. From then on the plug-in
// makes no browser call for the instance (the stand-in counts any as a
// fault), the call answers false and leaves the files as they were, and
// objects that script still holds answer false without touching the browser.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/support/test_support.h"

namespace {

using testhost::Fn;
using testhost::Outcome;
using testhost::Value;

// One embedded element of its own, which the test may end at any moment.
struct Page {
  std::unique_ptr<testhost::Instance> instance;
  Value root;
};

class InstanceEnd : public testhost::Scenario {
 protected:
  Page NewPage() {
    Page page;
    page.instance = std::make_unique<testhost::Instance>(*library, testhost::MimeTypeUnderTest());
    EXPECT_EQ(page.instance->newError(), NPERR_NO_ERROR);
    page.root = page.instance->scriptable();
    EXPECT_TRUE(page.root.isObject());
    return page;
  }

  struct Case {
    const char* method;
    // The call's arguments, made for the page: a node of the plug-in or one
    // made by script, and what else the method takes.
    std::function<std::vector<Value>(Page&)> arguments;
    // What must hold of the files after a call that the end of the
    // instance stopped.
    std::function<void()> untouched;
    // What the method is called on: the page's root object when empty.
    std::function<Value(Page&)> receiver = nullptr;
  };

  // Ends the page's instance inside the 1st, 2nd, ... call of `fn` that the
  // method makes, until a run in which the method makes no more; gives the
  // number of runs that ended the instance.
  int Sweep(const Case& c, Fn fn, const char* fnName) {
    for (int n = 1; n < 100; ++n) {
      Prepare();
      Page page = NewPage();
      const std::vector<Value> args = c.arguments(page);
      bool ended = false;
      host().onNthCall(fn, n, [&] {
        ended = true;
        page.instance->destroy();
      });
      const Value receiver = c.receiver ? c.receiver(page) : page.root;
      const Outcome outcome = testhost::Call(receiver, c.method, args);
      host().clearFailures();
      if (!ended) {
        EXPECT_TRUE(outcome.ok) << c.method << ": " << outcome.exception;
        return n - 1;
      }
      const std::string where =
          std::string(c.method) + ", instance ended in " + fnName + " " + std::to_string(n);
      EXPECT_FALSE(outcome.ok) << where;
      EXPECT_EQ(outcome.exception, "") << where;
      c.untouched();
      for (const std::string& f : host().faults()) ADD_FAILURE() << where << ": " << f;
      host().reset();
    }
    ADD_FAILURE() << c.method << ": no end to its " << fnName << " calls";
    return 0;
  }

  // The files and the page's settings (getDefaultDir reads its local
  // storage) as every run starts.
  void Prepare() {
    testsupport::WriteWholeFile(file, "old");
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(missingDir), ignored);
    std::filesystem::remove(std::filesystem::path(copy), ignored);
    host().setProperty(host().localStorage(), "defsavepath", Value(dir.path()));
  }

  Value ScriptNode(const std::string& path, bool exists, bool isDir) {
    return hostObject({{"exists", exists}, {"path", path}, {"isDir", isDir}, {"isWritable", true}});
  }

  testsupport::TempDir dir;
  const std::string file = dir.file("kept.txt");
  const std::string missingDir = dir.file("new");
  const std::string copy = dir.file("copy.txt");
};

TEST_F(InstanceEnd, InsideEveryReadOfEveryMethodStopsTheCall) {
  const auto plugInNode = [](const std::string& path) {
    return [path](Page& page) {
      return std::vector<Value>{testhost::Call(page.root, "openNode", {path}).value};
    };
  };
  const auto withText = [](std::function<std::vector<Value>(Page&)> node, const char* text) {
    return [node, text](Page& page) {
      std::vector<Value> args = node(page);
      args.push_back(Value(text));
      return args;
    };
  };
  const auto scriptNode = [this](const std::string& path, bool exists, bool isDir) {
    return [=](Page&) { return std::vector<Value>{ScriptNode(path, exists, isDir)}; };
  };
  const auto fileKept = [this] { EXPECT_EQ(testsupport::ReadWholeFile(file), "old"); };
  const auto noDirectory = [this] { EXPECT_FALSE(testsupport::PathExists(missingDir)); };
  const auto nothing = [] {};
  const auto noCopy = [this] { EXPECT_FALSE(testsupport::PathExists(copy)); };
  const auto notMoved = [this] {
    EXPECT_FALSE(testsupport::PathExists(copy));
    EXPECT_EQ(testsupport::ReadWholeFile(file), "old");
  };
  const auto nodeOfFile = [this](Page& page) {
    return testhost::Call(page.root, "openNode", {file}).value;
  };

  const Case cases[] = {
      {"readTextFile", plugInNode(file), nothing},
      {"readTextFile", scriptNode(file, true, false), nothing},
      {"writeTextFile", withText(plugInNode(file), "new"), fileKept},
      {"writeTextFile", withText(scriptNode(file, true, false), "new"), fileKept},
      {"appendTextFile", withText(plugInNode(file), "+"), fileKept},
      {"appendTextFile", withText(scriptNode(file, true, false), "+"), fileKept},
      {"writeBase64ToFile", withText(plugInNode(file), "QUJD"), fileKept},
      {"writeBase64ToFile", withText(scriptNode(file, true, false), "QUJD"), fileKept},
      {"makeDirectory", plugInNode(missingDir), noDirectory},
      {"makeDirectory", scriptNode(missingDir, false, false), noDirectory},
      {"getDefaultDir", [](Page&) { return std::vector<Value>{Value("savepath")}; }, nothing},
      {"getNodesInDir", plugInNode(dir.path()), nothing},
      {"getNodesInDir", withText(scriptNode(dir.path(), true, true), "*.txt"), nothing},
      {"copyTo", plugInNode(copy), noCopy, nodeOfFile},
      {"copyTo", scriptNode(copy, false, false), noCopy, nodeOfFile},
      {"moveTo", plugInNode(copy), notMoved, nodeOfFile},
      {"moveTo", scriptNode(copy, false, false), notMoved, nodeOfFile},
  };
  for (const Case& c : cases) {
    const int reads = Sweep(c, Fn::getproperty, "property read");
    const int tests = Sweep(c, Fn::hasproperty, "property test");
    EXPECT_GT(reads + tests, 0) << c.method;
  }
}

TEST_F(InstanceEnd, ObjectsThatOutliveTheirInstanceAnswerFalseAndTouchNothing) {
  testsupport::WriteWholeFile(file, "old");
  Page page = NewPage();
  const Value folder = testhost::Call(page.root, "openNode", {dir.path()}).value;
  const Value node = testhost::Call(page.root, "openNode", {file}).value;
  ASSERT_TRUE(node.isObject());
  const Value scriptNode = ScriptNode(file, true, false);
  const Value iterator = testhost::Call(page.root, "getNodesInDir", {folder}).value;
  ASSERT_TRUE(iterator.isObject());
  page.instance->destroy();

  const Fn watched[] = {Fn::memalloc,    Fn::getvalue,    Fn::createobject,
                        Fn::getproperty, Fn::hasproperty, Fn::setvalue};
  std::vector<int> before;
  for (Fn fn : watched) before.push_back(host().callCount(fn));

  for (const char* method :
       {"openNode", "readTextFile", "writeTextFile", "getDefaultDir", "getNodesInDir"}) {
    EXPECT_FALSE(testhost::HasMethod(page.root, method)) << method;
    const Outcome o = testhost::Invoke(page.root, method, {scriptNode, Value("new")});
    EXPECT_FALSE(o.ok) << method;
    EXPECT_EQ(o.exception, "") << method;
  }
  for (const char* property : {"path", "leafName", "parent", "exists", "isWritable"}) {
    EXPECT_FALSE(testhost::HasProperty(node, property)) << property;
    EXPECT_FALSE(testhost::GetRaw(node, property).ok) << property;
  }
  for (const char* method : {"append", "clone", "copyTo", "moveTo", "remove"}) {
    EXPECT_FALSE(testhost::HasMethod(node, method)) << method;
    EXPECT_FALSE(testhost::Invoke(node, method, {scriptNode}).ok) << method;
  }
  EXPECT_FALSE(testhost::HasMethod(iterator, "next"));
  EXPECT_FALSE(testhost::Invoke(iterator, "next").ok);
  EXPECT_FALSE(testhost::InvokeDefault(node).ok);
  EXPECT_FALSE(testhost::Set(node, "path", Value("x")));

  for (size_t i = 0; i < std::size(watched); ++i) {
    EXPECT_EQ(host().callCount(watched[i]), before[i]) << "browser function " << i;
  }
  EXPECT_EQ(testsupport::ReadWholeFile(file), "old");
  EXPECT_TRUE(host().takeExceptions().empty());
}

}  // namespace
