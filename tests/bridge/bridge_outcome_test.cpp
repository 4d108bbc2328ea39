// The bridge's outcome before it is bound, its members, and its getters.
#include "tests/bridge/bridge_fixture.h"

using namespace bridgetest;
using testhost::Get;
using testhost::GetRaw;

TEST_F(Bridge, StartsWithCodeZeroAndOk) {
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(errorDescription(), "OK");
}

TEST_F(Bridge, AnswersOnlyItsOwnMembers) {
  // A name is either a method or a property, so each is also asked for as the other kind.
  for (const char* method : {"initServer", "stopServer", "queryForCommands", "setCommandResult"}) {
    EXPECT_TRUE(testhost::HasMethod(root, method)) << method;
    EXPECT_FALSE(testhost::HasProperty(root, method)) << method;
  }
  for (const char* property : {"errorCode", "errorDescription", "browserProcessId"}) {
    EXPECT_TRUE(testhost::HasProperty(root, property)) << property;
    EXPECT_FALSE(testhost::HasMethod(root, property)) << property;
  }
  // Names are matched with regard to case.
  EXPECT_FALSE(testhost::HasMethod(root, "InitServer"));
  EXPECT_FALSE(testhost::HasProperty(root, "errorcode"));
  EXPECT_FALSE(testhost::Invoke(root, "errorCode").ok);

  // Reading an unknown name succeeds and gives undefined instead of raising an exception.
  const Outcome other = GetRaw(root, "somethingElse");
  EXPECT_TRUE(other.ok);
  EXPECT_TRUE(other.value.isVoid());

  // Script can neither change nor remove a property, and the object cannot be enumerated, called
  // or constructed.
  EXPECT_FALSE(testhost::Set(root, "errorCode", 3));
  EXPECT_FALSE(testhost::Remove(root, "errorCode"));
  EXPECT_FALSE(testhost::Enumerate(root));
  EXPECT_FALSE(testhost::InvokeDefault(root).ok);
  EXPECT_FALSE(testhost::Construct(root).ok);
}

// Each case on a fresh root object, so that one case's outcome cannot stand
// in for another's.
TEST_F(Bridge, EveryOperationButInitServerNeedsTheConnector) {
  // Lambdas without captures convert to plain function pointers, so each case reaches the bridge
  // through its parameter alone.
  struct Case {
    const char* name;
    Outcome (*run)(const Value& root);
  };
  const Case cases[] = {
      {"stopServer", [](const Value& r) { return testhost::Call(r, "stopServer"); }},
      {"queryForCommands", [](const Value& r) { return testhost::Call(r, "queryForCommands"); }},
      {"setCommandResult",
       [](const Value& r) {
         return testhost::Call(r, "setCommandResult", {1, "answer"});
       }},
      {"browserProcessId", [](const Value& r) { return Get(r, "browserProcessId"); }},
  };
  for (const Case& c : cases) {
    testhost::Instance fresh(*library, testhost::MimeTypeUnderTest());
    // Declared after the instance, so its reference is returned before the instance goes at the
    // end of each round.
    const Value object = fresh.scriptable();
    const Outcome outcome = c.run(object);
    EXPECT_FALSE(outcome.ok) << c.name;
    // These calls fail without an exception text; the reason is found in errorCode and
    // errorDescription.
    EXPECT_EQ(outcome.exception, "") << c.name;
    EXPECT_EQ(Get(object, "errorCode").value.asInt(), -1) << c.name;
    EXPECT_EQ(Get(object, "errorDescription").value.asString(), "Connector library was not loaded!")
        << c.name;
  }
  EXPECT_TRUE(host().takeExceptions().empty());
  EXPECT_EQ(connector.serversStarted(), 0);
}

TEST_F(Bridge, NoMemoryForTheDescriptionRaisesAndKeepsIt) {
  // Refuses the next block, the one that would carry the description to the browser. The second
  // read gets its memory and still finds "OK", so the failed read did not become an outcome
  // itself.
  host().failNth(testhost::Fn::memalloc, 1);
  const Outcome failed = Get(root, "errorDescription");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exception, "NodeObject::GetProperty: Can not allocate memory");
  EXPECT_EQ(errorDescription(), "OK");
}

TEST_F(Bridge, BrowserProcessIdComesFromTheConnector) {
  // The property needs a bound connector, and initServer is what binds it.
  startServer();
  const Outcome id = Get(root, "browserProcessId");
  ASSERT_TRUE(id.ok);
  // The connector runs inside the process that loaded the plug-in, which here is the test program.
  EXPECT_EQ(id.value.asInt(), static_cast<int32_t>(GetCurrentProcessId()));
}
