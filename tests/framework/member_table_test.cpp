// The member table every script class answers the browser through, on a small
// class of its own: lookups by identifier, dispatch by index, and the rules for
// names the class does not offer.
#include "framework/member_table.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/framework/framework_fixture.h"

namespace {

using testhost::Fn;
using testhost::Host;

class Probe {
 public:
  bool first(const NPVariant*, uint32_t argCount, NPVariant* result) {
    calls.push_back("first " + std::to_string(argCount));
    SetInt32Result(result, 1);
    return true;
  }
  bool second(const NPVariant*, uint32_t, NPVariant*) {
    calls.push_back("second");
    return false;
  }
  bool size(NPVariant* result) {
    calls.push_back("size");
    SetInt32Result(result, 7);
    return true;
  }
  std::vector<std::string> calls;
};

constexpr ScriptMethod<Probe> kMethods[] = {
    {"first", &Probe::first}, {"reserved", nullptr}, {"second", &Probe::second}};
constexpr ScriptProperty<Probe> kProperties[] = {{"size", &Probe::size}};

using Methods = MemberTable<ScriptMethod<Probe>, std::size(kMethods)>;
using Properties = MemberTable<ScriptProperty<Probe>, std::size(kProperties)>;

class MemberTableTest : public FrameworkTest {
 protected:
  NPIdentifier id(const char* name) { return Host::get().identifier(name); }
  Probe probe;
  NPVariant result{};
};

// Classes of their own for the tests of fetching, whose tables no other test
// of the process has made before.
class Fetched {
 public:
  bool size(NPVariant* result) {
    calls.push_back("size");
    SetInt32Result(result, 3);
    return true;
  }
  std::vector<std::string> calls;
};
class Refused : public Fetched {};

constexpr ScriptProperty<Fetched> kFetched[] = {{"size", &Fetched::size}, {"count", nullptr}};
constexpr ScriptProperty<Refused> kRefused[] = {{"size", &Refused::size}};

int Fetches() { return Host::get().callCount(Fn::getstringidentifier); }

// Whether the test runs for the first time in this process (GoogleTest may
// repeat it), when the class's names are not fetched yet.
bool FirstRun(bool& ran) { return !std::exchange(ran, true); }

TEST_F(MemberTableTest, FetchesEachNameOnceForTheProcess) {
  static bool ran = false;
  const bool firstRun = FirstRun(ran);
  const int before = Fetches();
  const MemberTable<ScriptProperty<Fetched>, 2> first(kFetched);
  EXPECT_EQ(Fetches(), before + (firstRun ? 2 : 0));
  // Later objects of the class, and every lookup, ask the browser nothing.
  Fetched fetched;
  for (int i = 0; i < 5; ++i) {
    const MemberTable<ScriptProperty<Fetched>, 2> later(kFetched);
    EXPECT_TRUE(later.offers(id("size")));
    ASSERT_TRUE(later.read(fetched, id("size"), &result));
    EXPECT_EQ(result.value.intValue, 3);
  }
  EXPECT_TRUE(first.offers(id("size")));
  EXPECT_EQ(Fetches(), before + (firstRun ? 2 : 0));
}

TEST_F(MemberTableTest, AsksAgainForANameTheBrowserRefused) {
  static bool ran = false;
  if (!FirstRun(ran)) GTEST_SKIP() << "the class's name was fetched in an earlier run";
  Host::get().failNth(Fn::getstringidentifier, 1);
  const MemberTable<ScriptProperty<Refused>, 1> refused(kRefused);
  EXPECT_FALSE(refused.offers(id("size")));
  const int before = Fetches();
  const MemberTable<ScriptProperty<Refused>, 1> next(kRefused);
  EXPECT_EQ(Fetches(), before + 1);
  EXPECT_TRUE(next.offers(id("size")));
  EXPECT_TRUE(refused.offers(id("size")));
}

TEST_F(MemberTableTest, OffersTheNamedMembersOnly) {
  const Methods methods(kMethods);
  EXPECT_TRUE(methods.offers(id("first")));
  EXPECT_TRUE(methods.offers(id("second")));
  for (const char* name : {"reserved", "First", "size", ""}) {
    EXPECT_FALSE(methods.offers(id(name))) << name;
  }
  EXPECT_EQ(methods.find(id("first")), 0u);
  EXPECT_EQ(methods.find(id("second")), 2u);
  EXPECT_EQ(methods.find(id("reserved")), std::size(kMethods));
}

TEST_F(MemberTableTest, InvokesTheHandlerOfTheNameAndPassesItsAnswer) {
  const Methods methods(kMethods);
  EXPECT_TRUE(methods.invoke(probe, id("first"), nullptr, 2, &result));
  EXPECT_EQ(result.type, NPVariantType_Int32);
  EXPECT_FALSE(methods.invoke(probe, id("second"), nullptr, 0, &result));
  EXPECT_FALSE(methods.invoke(probe, id("reserved"), nullptr, 0, &result));
  EXPECT_FALSE(methods.invoke(probe, id("other"), nullptr, 0, &result));
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"first 2", "second"}));
}

TEST_F(MemberTableTest, ReadsAnUnknownPropertyAsVoid) {
  const Properties properties(kProperties);
  ASSERT_TRUE(properties.read(probe, id("size"), &result));
  EXPECT_EQ(result.type, NPVariantType_Int32);
  EXPECT_EQ(result.value.intValue, 7);
  ASSERT_TRUE(properties.read(probe, id("length"), &result));
  EXPECT_EQ(result.type, NPVariantType_Void);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"size"});
}

}  // namespace
