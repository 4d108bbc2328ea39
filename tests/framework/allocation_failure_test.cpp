// The plug-in out of memory, as the browser sees it: every allocation the
// plug-in makes during a call fails in turn, and each time the call answers
// (false, or its right result when the failure was absorbed) instead of
// letting std::bad_alloc into the browser, and returns every reference and
// block it took.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/support/failing_allocator.h"
#include "tests/support/test_support.h"

namespace {

using testhost::Host;
using testhost::Outcome;
using testhost::Value;
using testsupport::ScopedEnv;

class AllocationFailure : public testhost::Scenario {
 protected:
  Value Node(const std::string& path) { return testhost::Call(root, "openNode", {path}).value; }

  // One class slot called straight, so that only the plug-in allocates while
  // the failure is armed.
  struct Call {
    NPObject* object;
    NPIdentifier name;
    std::vector<NPVariant> args;
    bool method;
  };
  Call Method(const Value& object, const char* name, const std::vector<Value>& args) {
    std::vector<NPVariant> argv;
    for (const Value& a : args) argv.push_back(a.variant());
    return Call{object.asObject(), host().identifier(name), argv, true};
  }
  Call Property(const Value& object, const char* name) {
    return Call{object.asObject(), host().identifier(name), {}, false};
  }
  static bool Run(Call& c, NPVariant* result) {
    NPClass* record = c.object->_class;
    return c.method ? record->invoke(c.object, c.name, c.args.data(),
                                     static_cast<uint32_t>(c.args.size()), result)
                    : record->getProperty(c.object, c.name, result);
  }

  // Fails the 1st, 2nd, ... plug-in allocation of the call until a run meets
  // no failure; `good` judges a result that the call still delivered. Gives
  // the number of runs in which an allocation failed.
  int Sweep(const char* what, Call call, const std::function<bool(const Value&)>& good) {
    int failures = 0;
    for (int n = 1; n < 10000; ++n) {
      const size_t objects = host().liveObjects();
      const size_t blocks = host().liveBlocks();
      host().takeExceptions();
      NPVariant result;
      result.type = NPVariantType_Void;
      failing_allocator::FailNth(n);
      bool ok = false;
      try {
        ok = Run(call, &result);
      } catch (...) {
        failing_allocator::Disarm();
        ADD_FAILURE() << what << ": an exception left the plug-in at allocation " << n;
        return failures;
      }
      failing_allocator::Disarm();
      const bool failed = failing_allocator::Failed();
      if (ok) {
        const Value value = Value::Adopt(result);
        EXPECT_TRUE(good(value)) << what << " at allocation " << n << ": " << value.describe();
      }
      EXPECT_EQ(host().liveObjects(), objects) << what << " at allocation " << n;
      EXPECT_EQ(host().liveBlocks(), blocks) << what << " at allocation " << n;
      if (!failed) {
        EXPECT_TRUE(ok) << what << " fails without an allocation failure";
        return failures;
      }
      ++failures;
    }
    ADD_FAILURE() << what << ": no end to its allocations";
    return failures;
  }

  testsupport::TempDir dir;
  ScopedEnv logOn{"CORVANE_LOG", "on"};
  ScopedEnv logPath{"CORVANE_LOGPATH", dir.file("diag.log").c_str()};
};

TEST_F(AllocationFailure, EveryCallAnswersAndReturnsWhatItTook) {
  const std::string file = dir.file("text.txt");
  testsupport::WriteWholeFile(file, "some text");
  // Long enough that no short-string buffer holds it.
  const std::string longPath = dir.file(std::string(300, 'n'));
  const Value node = Node(file);
  ASSERT_TRUE(node.isObject());
  const auto isNode = [](const std::string& path) {
    return [path](const Value& v) {
      return v.isObject() && testhost::Get(v, "path").value.asString() == path;
    };
  };
  const auto isVoid = [](const Value& v) { return v.isVoid(); };

  int failures = 0;
  failures += Sweep("openNode", Method(root, "openNode", {longPath}), isNode(longPath));
  failures += Sweep("readTextFile", Method(root, "readTextFile", {node}),
                    [](const Value& v) { return v.isString() && v.asString() == "some text"; });
  failures +=
      Sweep("writeTextFile", Method(root, "writeTextFile", {node, Value("new text")}), isVoid);
  failures += Sweep("appendTextFile", Method(root, "appendTextFile", {node, Value("+")}), isVoid);
  failures += Sweep("parent", Property(Node(longPath), "parent"), isNode(dir.path()));
  failures += Sweep("path", Property(Node(longPath), "path"),
                    [&](const Value& v) { return v.isString() && v.asString() == longPath; });
  EXPECT_GT(failures, 0);  // the allocator reached the plug-in

  const std::string log = testsupport::ReadWholeFile(dir.file("diag.log"));
  const std::string badAlloc =
      std::string(" Error: Exception caught [") + std::bad_alloc().what() + "]\n";
  EXPECT_NE(log.find(badAlloc), std::string::npos) << log;
  EXPECT_EQ(log.find("Unknown exception caught"), std::string::npos) << log;
  EXPECT_TRUE(host().faults().empty());
}

// The root object is made on the browser's request; without memory the
// request gives no object, and the next request makes it.
TEST_F(AllocationFailure, RootCreationGivesNoObjectAndIsRetried) {
  testhost::Instance other(*library, testhost::MimeTypeUnderTest());
  ASSERT_EQ(other.newError(), NPERR_NO_ERROR);
  NPObject* object = nullptr;
  failing_allocator::FailNth(1);
  const NPError err = library->funcs().getvalue(other.npp(), NPPVpluginScriptableNPObject, &object);
  failing_allocator::Disarm();
  ASSERT_TRUE(failing_allocator::Failed());
  EXPECT_TRUE(err != NPERR_NO_ERROR || object == nullptr);
  EXPECT_TRUE(other.scriptable().isObject());
}

}  // namespace
