// The allowed origins through each plug-in's exports: which page may use the
// plug-in, as the browser tells its origin, and what a refused page sees.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/origins/origin_lists.h"
#include "tests/support/test_support.h"

namespace origins_test {
namespace {

using testhost::Call;
using testhost::Outcome;
using testhost::Value;

// Tells the two plug-ins apart by MIME type: application/x-corvane-si-plugin contains "-si-" and
// is the bridge, application/x-corvane-plugin does not and is the file plug-in.
bool IsBridge() {
  return std::string(testhost::MimeTypeUnderTest()).find("-si-") != std::string::npos;
}

// What the browser tells of the page: its answer to NPNVdocumentOrigin, the
// window's location, the top window's, and the parent's origin as
// location.ancestorOrigins gives it.
struct Page {
  // Empty when the browser refuses to answer NPNVdocumentOrigin, which is how At and Blank
  // describe their pages; the origin must then come from the window.
  std::optional<std::string> documentOrigin;
  std::optional<std::string> href;
  std::optional<std::string> topHref;
  std::optional<std::string> parentOrigin;
};

Page At(const char* href) { return {std::nullopt, std::string(href), std::nullopt, std::nullopt}; }

// A document at about:blank in a frame.
Page Blank(const char* topHref, const char* parentOrigin) {
  // Either argument may be null, which leaves that part of the page untold.
  Page page{std::nullopt, std::string("about:blank"), std::nullopt, std::nullopt};
  if (topHref) page.topHref = topHref;
  if (parentOrigin) page.parentOrigin = parentOrigin;
  return page;
}

std::string Refusal(const std::string& origin) {
  return "Origin " + origin + " may not use this plug-in";
}

// Fixture that makes elements on described pages and checks what their root objects allow. Its
// members are constructed before SetUp runs, so the cleared lists and the log settings are in
// place before the base class sets up. A test writes a list first and calls Embed afterwards,
// because the list is read when the element is made.
class Origins : public testhost::Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }
  void TearDown() override {
    // The instances were made from the base class's library, so they go before the base class
    // tears down.
    m_pages.clear();
    Scenario::TearDown();
  }

  // A new element on a page that the browser describes so; its root object.
  Value Embed(const Page& page) {
    // The page must be described in full before the instance below is made, since the verdict on
    // its origin is reached then.
    host().answerDocumentOrigin(page.documentOrigin);
    if (page.href) {
      std::map<std::string, Value> location = {{"href", Value(*page.href)}};
      // ancestorOrigins is a list whose item 0 is the nearest ancestor, so the parent's origin
      // goes under the name "0".
      if (page.parentOrigin) location["ancestorOrigins"] = hostObject({{"0", *page.parentOrigin}});
      host().setProperty(host().window(), "location", hostObject(location));
    }
    if (page.topHref) {
      const Value topLocation = hostObject({{"href", Value(*page.topHref)}});
      host().setProperty(host().window(), "top", hostObject({{"location", topLocation}}));
    }
    // Kept until TearDown, so that an earlier element can still be called after later ones are
    // made.
    m_pages.push_back(
        std::make_unique<testhost::Instance>(*library, testhost::MimeTypeUnderTest()));
    EXPECT_EQ(m_pages.back()->newError(), NPERR_NO_ERROR);
    Value made = m_pages.back()->scriptable();
    EXPECT_TRUE(made.isObject());
    host().forgetPage();  // the next page is described afresh
    return made;
  }

  // A call that does its work on an allowed page: openNode, or the bridge's
  // stopServer, which fails without a word while no connector is loaded.
  ::testing::AssertionResult Works(const Value& object) {
    const Outcome o =
        IsBridge() ? Call(object, "stopServer") : Call(object, "openNode", {Value(dir.file("n"))});
    // The two plug-ins succeed in opposite ways: openNode must answer true and stopServer must
    // answer false. In both cases nothing may be thrown, since an exception is how a refusal
    // shows.
    if (o.exception.empty() && o.ok != IsBridge()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "answered " << o.ok << ", threw \"" << o.exception << "\"";
  }

  // Every method of the root object throws the refusal, touches nothing, and
  // the object keeps its members.
  void ExpectRefused(const Value& object, const std::string& origin) {
    // A refused openNode hands out no node, so this one is built by hand for the methods that take
    // one. It names the same path as the openNode call, a file that does not exist, so that a
    // write or makeDirectory that got through would show up in the PathExists check below.
    const Value node = hostObject({{"exists", Value(false)},
                                   {"path", Value(dir.file("made"))},
                                   {"isDir", Value(false)},
                                   {"isWritable", Value(true)}});
    struct MethodCall {
      const char* name;
      std::vector<Value> args;
    };
    const std::vector<MethodCall> bridgeCalls = {{"initServer", {Value("pipe")}},
                                                 {"stopServer", {}},
                                                 {"queryForCommands", {}},
                                                 {"setCommandResult", {Value(1), Value("r")}}};
    const std::vector<MethodCall> fileCalls = {{"openNode", {Value(dir.file("made"))}},
                                               {"readTextFile", {node}},
                                               {"writeTextFile", {node, Value("text")}},
                                               {"appendTextFile", {node, Value("text")}},
                                               {"writeBase64ToFile", {node, Value("dGV4dA==")}},
                                               {"getDefaultDir", {Value("macros")}},
                                               {"makeDirectory", {node}},
                                               {"getNodesInDir", {node}}};
    for (const MethodCall& call : IsBridge() ? bridgeCalls : fileCalls) {
      // A refused page still finds each method; only calling it throws.
      EXPECT_TRUE(testhost::HasMethod(object, call.name)) << call.name;
      const Outcome o = Call(object, call.name, call.args);
      EXPECT_FALSE(o.ok) << call.name;
      EXPECT_EQ(o.exception, Refusal(origin)) << call.name;
    }
    EXPECT_FALSE(testsupport::PathExists(dir.file("made"))) << "a refused page touched a file";
    if (IsBridge()) {
      // As before any start: nothing was loaded or started.
      EXPECT_EQ(testhost::Get(object, "errorCode").value.asInt(), 0);
      EXPECT_EQ(testhost::Get(object, "errorDescription").value.asString(), "OK");
    }
  }

  OriginLists lists;
  testsupport::TempDir dir;
  testsupport::TempDir logDir;
  testsupport::ScopedEnv logOn{"CORVANE_LOG", "on"};
  // Uses logDir, which therefore has to be declared above it.
  testsupport::ScopedEnv logPath{"CORVANE_LOGPATH", logDir.file("corvane.log").c_str()};
  std::string Log() { return testsupport::ReadWholeFile(logDir.file("corvane.log")); }

 private:
  std::vector<std::unique_ptr<testhost::Instance>> m_pages;
};

TEST_F(Origins, WithoutAListEveryPageMayAsBefore) {
  // Even pages without a usable origin, a data: URL and one of which the browser tells nothing,
  // are let in while no list exists.
  for (const Page& page : {At("https://other.example/"), At("data:,x"), Page{}}) {
    EXPECT_TRUE(Works(Embed(page)));
  }
  EXPECT_TRUE(Works(root)) << "the fixture's own element";
}

TEST_F(Origins, AListedOriginMayAndEveryOtherIsRefused) {
  lists.writeUser({"# the product's own pages", "  HTTPS://App.Example:443  ", "   ", "file://"});
  struct Case {
    Page page;
    const char* refusedAs;  // null: allowed
  };
  const Case cases[] = {
      {At("https://app.example/index.html?x#y"), nullptr},
      {At("https://APP.example:443/"), nullptr},
      {At("file:///home/user/demo.html"), nullptr},
      {At("blob:https://app.example/5d1f"), nullptr},
      {At("https://other.example/"), "https://other.example"},
      {At("http://app.example/"), "http://app.example"},
      {At("https://app.example:8443/"), "https://app.example:8443"},
      {At("https://app.example.other.example/"), "https://app.example.other.example"},
      {At("https://app.example@other.example/"), "https://other.example"},
      {At("data:text/html,<object>"), "null"},
      {Page{}, "unknown"},
      // The browser's own answer comes first, whatever the location says.
      {{std::string("https://app.example"), std::string("https://other.example/"), {}, {}},
       nullptr},
      {{std::string("https://other.example"), std::string("https://app.example/"), {}, {}},
       "https://other.example"},
      {{std::string("null"), std::string("https://app.example/"), {}, {}}, "null"},
      // A document at about:blank has its creator's origin, which the top
      // window's location tells only to a document of the same origin, and
      // which must be its parent's.
      {Blank("https://app.example/", "https://app.example"), nullptr},
      {Blank("https://other.example/", "https://other.example"), "https://other.example"},
      {Blank("https://app.example/", "https://sub.app.example"), "unknown"},
      {Blank("https://app.example/", nullptr), "unknown"},
      {Blank(nullptr, "https://app.example"), "unknown"},
      {Blank("about:blank", "https://app.example"), "unknown"},
      {{{},
        std::string("about:srcdoc"),
        std::string("https://app.example/x"),
        std::string("https://app.example")},
       nullptr},
  };
  for (const Case& c : cases) {
    const Value object = Embed(c.page);
    if (c.refusedAs == nullptr) {
      EXPECT_TRUE(Works(object)) << (c.page.href ? *c.page.href : "?");
    } else {
      SCOPED_TRACE(c.refusedAs);
      ExpectRefused(object, c.refusedAs);
    }
  }
  // A refusal is also written to the log, in the same words that the page gets.
  EXPECT_NE(Log().find(Refusal("https://other.example")), std::string::npos) << Log();
}

TEST_F(Origins, AListThatCannotBeUsedRefusesEveryPage) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer; each gets
    // the fixture's lists as its argument.
    void (*write)(OriginLists&);
    // Text that the log must contain, or null when the case checks no message.
    const char* logged;
  };
  const Case cases[] = {
      {"a line that is no origin",
       [](OriginLists& l) {
         l.writeUser({"https://app.example", "https://*.example"});
       },
       "is no origin (an origin has no wildcard); no page may use the plug-in"},
      {"a list that cannot be read", [](OriginLists& l) { l.writeUnreadableUser(); },
       "Allowed origins: cannot read "},
      {"an empty list", [](OriginLists& l) { l.writeUser({"# nothing yet"}); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs the place free: the unreadable list is a directory outside Windows, and
    // neither it nor a list file can be made where the other still stands.
    lists.removeAll();
    c.write(lists);
    // The first case lists this very origin beside the bad line, so one bad line voids the whole
    // list. The last case shows that a list without entries refuses everybody, unlike a missing
    // list.
    ExpectRefused(Embed(At("https://app.example/")), "https://app.example");
    if (c.logged) {
      EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
  }
}

TEST_F(Origins, APageWhoseOriginTheBrowserCannotTellIsRefused) {
  lists.writeUser({"https://app.example"});
  struct Case {
    const char* what;
    testhost::Fn fn;
    // Which call of fn fails, counted from 1: the first getproperty asks for the location, the
    // second for its href.
    int nth;
  };
  const Case cases[] = {
      {"no window object", testhost::Fn::getvalue, 2},  // after the refused NPNVdocumentOrigin
      {"no location", testhost::Fn::getproperty, 1},
      {"no href", testhost::Fn::getproperty, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Embed because the plug-in asks for the origin while the element is made, and
    // cleared right after so that the calls in ExpectRefused run undisturbed.
    host().failNth(c.fn, c.nth);
    const Value object = Embed(At("https://app.example/"));
    host().clearFailures();
    ExpectRefused(object, "unknown");
  }
  // Shows that the refusals above came from the failed calls and not from the page or the list.
  EXPECT_TRUE(Works(Embed(At("https://app.example/")))) << "the same page, told in full";
}

TEST_F(Origins, TheListIsReadWhenAnElementIsMadeAndTheElementKeepsItsVerdict) {
  lists.writeUser({"https://app.example"});
  const Value before = Embed(At("https://app.example/"));
  // Replaces the list between two elements on the same page: the one made before keeps working,
  // the one made after is refused.
  lists.writeUser({"https://other.example"});
  const Value after = Embed(At("https://app.example/"));
  EXPECT_TRUE(Works(before));
  ExpectRefused(after, "https://app.example");
  lists.removeAll();
  EXPECT_TRUE(Works(Embed(At("https://other.example/"))));
  // Removing the list opens the plug-in to new elements only; this one keeps the refusal it was
  // made with.
  ExpectRefused(after, "https://app.example");
}

TEST_F(Origins, MachineListOverridesTheUsers) {
  if (!lists.machineWritable()) GTEST_SKIP() << "the machine's list cannot be written here";
  // The user's list allows both origins and the machine's only one, so a refused app.example shows
  // that the lists are not merged.
  lists.writeUser({"https://app.example", "https://other.example"});
  // Outside Windows writeMachine ignores the view, and both rounds do the same.
  for (bool view32 : {false, true}) {
    SCOPED_TRACE(view32 ? "32-bit view" : "64-bit view");
    lists.writeMachine({"https://other.example"}, view32);
    ExpectRefused(Embed(At("https://app.example/")), "https://app.example");
    EXPECT_TRUE(Works(Embed(At("https://other.example/"))));
    // This clears the user's list as well as the machine's, hence the new one below. It leaves out
    // other.example, so in the second round only the machine's list can let that origin in.
    lists.removeAll();
    lists.writeUser({"https://app.example"});
    EXPECT_TRUE(Works(Embed(At("https://app.example/")))) << "the user's list again";
  }
}

}  // namespace
}  // namespace origins_test
