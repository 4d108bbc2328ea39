// Background operations as page script sees them: the call hands out an
// operation object at once, the work runs on a thread of the plug-in, its
// counts grow, cancel stops it, and the callback comes once, on the page's
// thread, when the page's event loop runs. Each case runs twice: with the
// browser's asynchronous call, and with the timer that replaces it where a
// browser leaves that slot null.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testhost/recording_function.h"
#include "testhost/scenario.h"
#include "tests/support/test_support.h"

namespace {

using testhost::Host;
using testhost::Outcome;
using testhost::Value;

enum class Route { AsyncCall, Timer };

// Waits in the page's event loop; a run of the fault sweep, whose answers
// change on purpose, gives up soon on what never comes.
unsigned WaitMs() { return testhost::FaultSweep::On() ? 1000 : 20000; }

using Callback = testhost::RecordingFunction;

double Number(const Value& op, const char* property) {
  const Outcome got = testhost::Get(op, property);
  if (!got.ok) return -2;
  return got.value.type() == NPVariantType_Double ? got.value.asDouble() : -3;
}

// The same read for a wait, made straight to the object's class rather than
// as a call of the page's script: how often a wait looks depends on the
// threads, and the fault sweep holds every run's script calls against the
// first run's.
double Peek(const Value& op, const char* property) {
  NPVariant result;
  result.type = NPVariantType_Void;
  NPObject* object = op.asObject();
  if (!object->_class->getProperty(object, Host::get().identifier(property), &result)) return -2;
  const Value value = Value::Adopt(result);
  return value.type() == NPVariantType_Double ? value.asDouble() : -3;
}

bool Done(const Value& op) {
  const Outcome got = testhost::Get(op, "done");
  return got.ok && got.value.isBool() && got.value.asBool();
}

class Background : public testhost::Scenario, public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    testhost::Scenario::SetUp();
    if (HasFatalFailure() || GetParam() == Route::AsyncCall) return;
    NPNetscapeFuncs table = host().table();
    table.pluginthreadasynccall = nullptr;
    ASSERT_EQ(library->initialize(&table), NPERR_NO_ERROR);
  }

  Outcome Start(const Callback& callback, std::vector<Value> counts) {
    counts.insert(counts.begin(), callback.function());
    return testhost::Call(root, "start", counts);
  }

  bool WaitFor(const std::function<bool()>& until) { return host().pump(until, WaitMs()); }
  // The same without turns of the event loop: nothing is delivered meanwhile.
  static bool Poll(const std::function<bool()>& until) {
    for (unsigned waited = 0; !until(); ++waited) {
      if (waited >= WaitMs()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

std::string RouteName(const ::testing::TestParamInfo<Route>& info) {
  return info.param == Route::AsyncCall ? "AsyncCall" : "Timer";
}

INSTANTIATE_TEST_SUITE_P(Routes, Background, ::testing::Values(Route::AsyncCall, Route::Timer),
                         RouteName);

}  // namespace

// The outcome of a job reaches its callback once, with the counts at their
// totals: null for success, the job's own message for a failure.
TEST_P(Background, TheEndReachesTheCallbackOnce) {
  struct Case {
    int files;
    int bytesPerFile;
    int failAt;
    const char* answer;
    int filesDone;
  };
  const Case cases[] = {
      {5, 200000, -1, "null", 5},
      {0, 0, -1, "null", 0},
      {4, 1000, 2, "FakeJobs: failed at file 2", 2},
  };
  for (const Case& c : cases) {
    Callback callback;
    const Outcome started = Start(callback, {c.files, c.bytesPerFile, -1, c.failAt});
    ASSERT_TRUE(started.ok) << started.exception;
    ASSERT_TRUE(started.value.isObject());
    const Value op = started.value;
    ASSERT_TRUE(WaitFor([&] { return callback.count() > 0; })) << c.answer;
    EXPECT_EQ(callback.answer(), c.answer);
    EXPECT_TRUE(Done(op));
    EXPECT_EQ(Number(op, "filesDone"), c.filesDone);
    EXPECT_EQ(Number(op, "bytesDone"), double(c.filesDone) * c.bytesPerFile);
    EXPECT_EQ(Number(op, "filesTotal"), c.files);
    EXPECT_EQ(Number(op, "bytesTotal"), double(c.files) * c.bytesPerFile);
    // Later turns of the loop bring no second call.
    host().pump([] { return false; }, 30);
    EXPECT_EQ(callback.count(), 1u);
    EXPECT_EQ(host().scheduledTimers(), 0u) << "the polling timer stayed";
  }
}

// The call returns while the job runs; the counts show how far it is, and a
// cancel ends it with the job's cancel message, the counts where it stopped.
TEST_P(Background, CancelStopsTheRunningJob) {
  Callback callback;
  const Outcome started = Start(callback, {10, 100000, 3});
  ASSERT_TRUE(started.ok) << started.exception;
  const Value op = started.value;
  ASSERT_TRUE(WaitFor([&] { return Peek(op, "filesDone") == 3; }));
  EXPECT_FALSE(Done(op));
  EXPECT_EQ(callback.count(), 0u);
  EXPECT_EQ(Number(op, "filesTotal"), 10);
  const Outcome cancelled = testhost::Call(op, "cancel");
  EXPECT_TRUE(cancelled.ok);
  ASSERT_TRUE(WaitFor([&] { return callback.count() > 0; }));
  EXPECT_EQ(callback.answer(), "FakeJobs: cancelled");
  EXPECT_TRUE(Done(op));
  EXPECT_EQ(Number(op, "filesDone"), 3);
  EXPECT_EQ(Number(op, "bytesDone"), 300000);
  // A cancel after the end changes nothing.
  EXPECT_TRUE(testhost::Call(op, "cancel").ok);
  host().pump([] { return false; }, 30);
  EXPECT_EQ(callback.count(), 1u);
}

// Operations that run at once keep their own counts and their own callbacks.
TEST_P(Background, OperationsAtOnceKeepTheirOwnProgress) {
  const int files[] = {1, 7, 3, 12};
  std::vector<Callback> callbacks(std::size(files));
  std::vector<Value> ops;
  for (size_t i = 0; i < std::size(files); ++i) {
    const Outcome started = Start(callbacks[i], {files[i], 70000 * (int(i) + 1)});
    ASSERT_TRUE(started.ok) << started.exception;
    ops.push_back(started.value);
  }
  ASSERT_TRUE(WaitFor([&] {
    for (const Callback& c : callbacks)
      if (c.count() == 0) return false;
    return true;
  }));
  for (size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(callbacks[i].answer(), "null");
    EXPECT_EQ(Number(ops[i], "filesDone"), files[i]);
    EXPECT_EQ(Number(ops[i], "bytesDone"), double(files[i]) * 70000 * (i + 1));
  }
}

// The page goes while jobs run: they stop, no callback ever comes, and
// nothing of the instance is left (the fixture counts references and blocks,
// the stand-in any call for the ended instance and any timer left behind).
TEST_P(Background, ThePageEndingStopsItsJobsWithoutCallbacks) {
  Callback held, quick;
  const Outcome heldStart = Start(held, {4, 1000, 1});
  const Outcome quickStart = Start(quick, {2, 1000});
  ASSERT_TRUE(heldStart.ok && quickStart.ok);
  ASSERT_TRUE(Poll([&] {
    return Peek(heldStart.value, "filesDone") == 1 && Peek(quickStart.value, "filesDone") == 2;
  }));
  EXPECT_EQ(instance->destroy(), NPERR_NO_ERROR);
  host().pump([] { return false; }, 50);
  EXPECT_EQ(held.count(), 0u);
  EXPECT_EQ(quick.count(), 0u) << "a job that ended before the page did called back after it";
  EXPECT_FALSE(testhost::GetRaw(heldStart.value, "done").ok)
      << "the object of an ended page answered";
}

// The callback may end the page or start more work; either is safe.
TEST_P(Background, TheCallbackMayEndThePageOrStartMore) {
  Callback second;
  Value secondOp;
  auto started = std::make_shared<int>(0);
  NPObject* startsMore = host().makeFunction([&, started](const std::vector<Value>&) {
    ++*started;
    const Outcome more = Start(second, {2, 10});
    if (more.ok) secondOp = more.value;
  });
  const Value first = Value::TakeReference(startsMore);
  ASSERT_TRUE(testhost::Call(root, "start", {first, 1, 10}).ok);
  ASSERT_TRUE(WaitFor([&] { return second.count() > 0; }));
  EXPECT_EQ(*started, 1);
  EXPECT_EQ(second.answer(), "null");

  Callback never;
  bool ended = false;
  NPObject* endsPage = host().makeFunction([&](const std::vector<Value>&) {
    ended = true;
    instance->destroy();
  });
  const Value ending = Value::TakeReference(endsPage);
  ASSERT_TRUE(Start(never, {5, 10, 0}).ok);
  ASSERT_TRUE(testhost::Call(root, "start", {ending, 1, 10}).ok);
  ASSERT_TRUE(WaitFor([&] { return ended; }));
  host().pump([] { return false; }, 50);
  EXPECT_EQ(never.count(), 0u);
}

// No callback is fine (script may poll `done`); anything else but a function
// is refused before any work starts.
TEST_P(Background, TheCallbackArgument) {
  const int asyncCallsBefore = host().asyncCalls();
  const Outcome none = testhost::Call(root, "start", {Value::Null(), 1, 10});
  ASSERT_TRUE(none.ok) << none.exception;
  // The delivery is the last thing a job asks of the page's thread: by the
  // asynchronous call, or by the timer, which goes with it.
  EXPECT_TRUE(WaitFor([&] {
    const bool asked = GetParam() == Route::Timer || host().asyncCalls() > asyncCallsBefore;
    return asked && host().queuedAsyncCalls() == 0 && host().scheduledTimers() == 0;
  }));
  EXPECT_TRUE(Done(none.value));
  const Outcome refused = testhost::Call(root, "start", {"callback", 1, 10});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.exception, "FakeJobs::start: Callback must be function");
}

class BackgroundBrowser : public testhost::Scenario {};

// A job that does not heed the cancel in time: the page's end waits a bounded
// time and goes on; the thread, when it ends later, delivers nothing (the
// stand-in counts a request for the ended instance as a fault) and crashes
// nothing.
TEST_F(BackgroundBrowser, AThreadThatOutlivesThePageDeliversNothing) {
  testsupport::TempDir dir;
  const std::string mark = dir.file("ended");
  Callback callback;
  const Outcome started = testhost::Call(root, "startStubborn", {callback.function(), 2500, mark});
  ASSERT_TRUE(started.ok) << started.exception;
  ASSERT_TRUE(host().pump([&] { return Peek(started.value, "filesDone") == 1; }, WaitMs()));
  EXPECT_EQ(instance->destroy(), NPERR_NO_ERROR);
  ASSERT_TRUE(host().pump([&] { return testsupport::PathExists(mark); }, WaitMs() + 5000));
  host().pump([] { return false; }, 100);
  EXPECT_EQ(callback.count(), 0u);
}

// The way back follows the browser's table: the asynchronous call where the
// table is long enough to hold it, new enough (minor version 19) to mean it
// and not null there, else the timers where it holds them; with neither the
// start is refused, and nothing runs.
TEST_F(BackgroundBrowser, TheBrowserTableDecidesTheWayBack) {
  const size_t P = sizeof(void*);
  enum WayBack { kAsyncCall, kTimer, kNone };
  struct Case {
    uint16_t version;
    size_t size;
    WayBack wayBack;
    bool nullAsyncCall = false;
    bool nullTimers = false;
  };
  const Case cases[] = {
      {27, sizeof(NPNetscapeFuncs), kAsyncCall},
      {19, sizeof(NPNetscapeFuncs), kAsyncCall},
      {18, sizeof(NPNetscapeFuncs), kTimer},
      {27, P + 44 * P, kAsyncCall},  // ends with the asynchronous call
      {27, P + 43 * P, kNone},
      {18, P + 50 * P, kTimer},  // ends after the timers
      {27, sizeof(NPNetscapeFuncs), kTimer, true},
      {27, sizeof(NPNetscapeFuncs), kNone, true, true},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.version) + ", size " + std::to_string(c.size) +
                              (c.nullAsyncCall ? ", null asynchronous call" : "") +
                              (c.nullTimers ? ", null timers" : "");
    NPNetscapeFuncs table = host().table();
    table.version = c.version;
    table.size = static_cast<uint16_t>(c.size);
    if (c.nullAsyncCall) table.pluginthreadasynccall = nullptr;
    if (c.nullTimers) table.scheduletimer = nullptr;
    if (c.nullTimers) table.unscheduletimer = nullptr;
    ASSERT_EQ(library->initialize(&table), NPERR_NO_ERROR);
    const int asyncCallsBefore = host().asyncCalls();
    Callback callback;
    const Outcome started = testhost::Call(root, "start", {callback.function(), 1, 10, 0});
    if (c.wayBack == kNone) {
      EXPECT_EQ(started.exception, "FakeJobs::start: Can not start background operation") << where;
      continue;
    }
    ASSERT_TRUE(started.ok) << where << ": " << started.exception;
    EXPECT_EQ(host().scheduledTimers(), c.wayBack == kTimer ? 1u : 0u) << where;
    EXPECT_TRUE(testhost::Call(started.value, "cancel").ok);
    ASSERT_TRUE(host().pump([&] { return callback.count() > 0; }, WaitMs())) << where;
    EXPECT_EQ(host().asyncCalls() - asyncCallsBefore, c.wayBack == kAsyncCall ? 1 : 0) << where;
    EXPECT_EQ(callback.answer(), "FakeJobs: cancelled") << where;
  }
}
