// Reading browser-side properties, and the guard that catches a failed read.
#include "framework/properties.h"

#include <stdexcept>

#include "framework/guard.h"
#include "framework/window.h"
#include "tests/framework/framework_fixture.h"

using testhost::Fn;
using testhost::Host;
using testhost::Value;
using testsupport::ScopedEnv;

namespace {

// The host object carries a string, two booleans and a number, enough for a good read and a
// wrong-typed one through either getter. Its reference is given back before the base fixture winds
// down.
class Properties : public FrameworkTest {
 protected:
  void TearDown() override {
    Host::get().release(object);
    FrameworkTest::TearDown();
  }
  // The explicit length 3 keeps the NUL inside the value; built from the bare literal, the string
  // would end after "a".
  NPObject* object = Host::get().makeObject(
      {{"path", std::string("a\0b", 3)}, {"exists", true}, {"isDir", false}, {"count", 5}});
  ScopedEnv logOff{"CORVANE_LOG", nullptr};
};

}  // namespace

TEST_F(Properties, ReadsCopyTheValueAndReturnTheBrowsersBlock) {
  EXPECT_EQ(get_str_property(npp(), object, "path"), std::string("a\0b", 3));
  EXPECT_TRUE(get_bool_property(npp(), object, "exists"));
  EXPECT_FALSE(get_bool_property(npp(), object, "isDir"));
  EXPECT_EQ(Host::get().liveBlocks(), 0u);
  EXPECT_TRUE(Host::get().takeExceptions().empty());
}

// A refused read and a value of the wrong type fail the same way: the script
// exception names the property, the thrown text (spelled differently) too.
TEST_F(Properties, FailedReadsRaiseAndThrow) {
  struct Case {
    const char* name;
    bool asString;
    bool refuse;
  };
  // The two refused reads use the getter that fits the value, so only the refusal can fail them.
  // The other three fail unaided: a number read as a string, a string read as a boolean, and a
  // name the object lacks.
  for (const Case& c :
       {Case{"exists", false, true}, Case{"path", true, true}, Case{"count", true, false},
        Case{"path", false, false}, Case{"missing", false, false}}) {
    if (c.refuse) Host::get().failNth(Fn::getproperty, 1);
    std::string thrown;
    Capture([&] {
      try {
        if (c.asString) {
          get_str_property(npp(), object, c.name);
        } else {
          get_bool_property(npp(), object, c.name);
        }
      } catch (const PropertyReadError& e) {
        thrown = e.what();
      }
    });
    EXPECT_EQ(thrown, std::string("Could not get properity ") + c.name);
    const std::vector<std::string> raised = Host::get().takeExceptions();
    ASSERT_EQ(raised.size(), 1u) << c.name;
    EXPECT_EQ(raised[0], std::string("Could not get property ") + c.name);
    EXPECT_EQ(Host::get().liveBlocks(), 0u) << "a wrong-typed value was not released";
  }
}

TEST_F(Properties, GuardLogsWhatWasThrownAndAnswersFalse) {
  Host::get().failNth(Fn::getproperty, 1);
  // Starts true so that the false below can only come from the guarded call.
  bool result = true;
  const Captured refused = Capture(
      [&] { result = GuardedCall([&] { return get_bool_property(npp(), object, "exists"); }); });
  EXPECT_FALSE(result);
  // The first line comes from raising the script exception, the second from the guard, which
  // prints the caught text; the two spellings tell them apart.
  EXPECT_EQ(refused.err,
            "Error: Could not get property exists\n"
            "Error: Exception caught [Could not get properity exists]\n");
  Host::get().takeExceptions();

  // An int has no what() to print, so the guard logs a fixed text.
  const Captured other = Capture([&] { result = GuardedCall([]() -> bool { throw 42; }); });
  EXPECT_FALSE(result);
  EXPECT_EQ(other.err, "Error: Unknown exception caught\n");
  EXPECT_TRUE(GuardedCall([] { return true; }));
}

TEST_F(Properties, WindowRequestGivesAReferenceOrTheBrowsersError) {
  NPObject* window = reinterpret_cast<NPObject*>(0x1);
  ASSERT_EQ(RequestWindowObject(npp(), &window), NPERR_NO_ERROR);
  EXPECT_EQ(window, Host::get().window());
  NPN_ReleaseObject(window);
  Host::get().failNth(Fn::getvalue, 1);
  // The pointer still holds the window from the first request, so the null below shows that a
  // failed request clears it.
  EXPECT_EQ(RequestWindowObject(npp(), &window), NPERR_GENERIC_ERROR);
  EXPECT_EQ(window, nullptr);
}
