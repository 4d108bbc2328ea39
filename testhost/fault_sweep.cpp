#include "testhost/fault_sweep.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "testhost/host.h"
#include "testhost/script.h"

namespace testhost {

namespace {

// One scenario's progress through the sweep; runs of one process share it.
struct Progress {
  // The first run as written fills what the plug-in keeps for the process
  // (each class's identifiers), which later runs no longer ask the browser
  // for; the record to hold others against is the second run's.
  bool warmedUp = false;
  bool cleanRunDone = false;  // the run as written gives the record to hold others against
  std::vector<CallRecord> clean;
  std::vector<int> plan;  // the browser calls to fail, counted from the end of set-up
  size_t next = 0;        // into plan
  int setUpCalls = 0;     // the browser calls made before this run's scenario began
  int limit = 0;          // the most failures per scenario, 0 for no limit
  int capped = 0;         // failure points left out by the limit
  int injected = 0;
  int repeats = 0;  // calls left out: the same failure at the same point of the same call
  bool done = false;
};

std::map<std::string, Progress> gProgress;
bool gRanThisIteration = false;
bool gFailed = false;

std::string CurrentScenario() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Scratch folders are named after the process and a count, which differ
// between runs of one scenario.
std::string Comparable(std::string text) {
  static const std::regex kScratch("corvane-test-[0-9]+-[0-9]+");
  return std::regex_replace(text, kScratch, "corvane-test-*");
}

bool SameAnswer(const CallRecord& a, const CallRecord& b) {
  return a.ok == b.ok && Comparable(a.answer) == Comparable(b.answer);
}

// Whether the call that met the refusal of `fn` answered as it may: as
// without the refusal, or failing with a text that fits the refusal. A read
// of a node's property runs the node's own code, so any refusal met there
// surfaces as the unread property.
bool FitsTheRefusal(Fn fn, bool pageSettings, bool askedAgain, const CallRecord& before,
                    const CallRecord& now) {
  if (SameAnswer(before, now) && Comparable(before.exception) == Comparable(now.exception))
    return true;
  // Refused a block, the call may make do with a smaller one and answer
  // with less (a poll hands out the oldest commands and keeps the rest).
  if (fn == Fn::memalloc && askedAgain && now.ok && now.exception.empty()) return true;
  // An unread setting of the page is no error: the call goes on with its
  // default and may succeed with another answer.
  if (pageSettings && now.ok && now.exception.empty()) return true;
  const std::string& text = now.exception;
  if (fn == Fn::getvalue) {
    // Without the window no exception can be raised: only the text is lost.
    return text.empty() && (SameAnswer(before, now) || !now.ok);
  }
  if (now.ok) return false;
  if (StartsWith(text, "Could not get property ")) return true;
  switch (fn) {
    case Fn::memalloc:
      return EndsWith(text, "Can not allocate memory");
    case Fn::createobject:
      return text.find("Can not create") != std::string::npos;
    case Fn::hasproperty:
    case Fn::getstringidentifier:
      return EndsWith(text, ": Expecting node object as argument");
    case Fn::scheduletimer:
      return EndsWith(text, ": Can not start background operation");
    default:
      return false;
  }
}

std::string Describe(const CallRecord& r) {
  return r.call + " -> " + (r.ok ? "ok " + r.answer : "false") +
         (r.exception.empty() ? "" : " with \"" + r.exception + "\"");
}

// Every browser call of the run as written, except those that fail the same
// function at the same point of a driver call that answered the same and made
// the same browser calls: a scenario that reads a file a thousand times meets
// each failure point once.
void Plan(Progress& progress, int setUpCalls) {
  const Host& host = Host::get();
  std::set<std::string> seen;
  size_t r = 0;
  for (int number = setUpCalls + 1; number <= host.failableCalls(); ++number) {
    while (r < progress.clean.size() && progress.clean[r].endBrowserCall <= number) ++r;
    std::string key = "outside " + std::to_string(number);
    if (r < progress.clean.size() && progress.clean[r].firstBrowserCall <= number) {
      const CallRecord& call = progress.clean[r];
      key = call.call + '\n' + (call.ok ? "ok" : "false") + '\n' + Comparable(call.exception) +
            '\n' + std::to_string(number - call.firstBrowserCall) + '\n';
      for (int inner = call.firstBrowserCall; inner < call.endBrowserCall; ++inner)
        key += FnName(host.failableCall(inner));
    }
    if (seen.insert(key).second) {
      progress.plan.push_back(number - setUpCalls);
    } else {
      ++progress.repeats;
    }
  }
  // Over the limit, failure points spread evenly from the first to the last.
  const size_t limit = static_cast<size_t>(progress.limit);
  if (limit == 0 || progress.plan.size() <= limit) return;
  std::vector<int> spread;
  for (size_t i = 0; i < limit; ++i)
    spread.push_back(progress.plan[limit == 1 ? 0 : i * (progress.plan.size() - 1) / (limit - 1)]);
  progress.capped = static_cast<int>(progress.plan.size() - spread.size());
  progress.plan.swap(spread);
}

void CheckFaultedCall(const Progress& progress, const std::vector<CallRecord>& record, Fn fn,
                      bool pageSettings) {
  for (size_t i = 0; i < record.size(); ++i) {
    if (!record[i].faulted) continue;
    const CallRecord& now = record[i];
    if (i >= progress.clean.size() || progress.clean[i].call != now.call) {
      ADD_FAILURE() << "fault sweep, failing " << FnName(fn) << " (browser call "
                    << progress.plan[progress.next] << "): the scenario took another course before "
                    << "the failure, at driver call " << i + 1 << " " << now.call;
      return;
    }
    const CallRecord& before = progress.clean[i];
    const Host& host = Host::get();
    const int failed = progress.setUpCalls + progress.plan[progress.next];
    bool askedAgain = false;
    for (int later = failed + 1; later < now.endBrowserCall; ++later)
      askedAgain = askedAgain || host.failableCall(later) == Fn::memalloc;
    if (FitsTheRefusal(fn, pageSettings, askedAgain, before, now)) return;
    ADD_FAILURE() << "fault sweep, failing " << FnName(fn) << " (browser call "
                  << progress.plan[progress.next] << "): " << Describe(now)
                  << "; without the failure " << Describe(before);
    return;
  }
}

// Ends the program once every scenario it ran is swept: GoogleTest's own
// repetition has no end of its own.
class Finisher : public ::testing::EmptyTestEventListener {
  void OnTestIterationEnd(const ::testing::UnitTest& unit, int) override {
    if (!unit.Passed()) gFailed = true;
    bool pending = false;
    for (const auto& entry : gProgress) pending = pending || !entry.second.done;
    if (gRanThisIteration && pending && !gFailed) {
      gRanThisIteration = false;
      return;
    }
    for (const auto& entry : gProgress) {
      std::printf(
          "fault sweep: %s: %d browser calls failed in turn, %d left out as repeats, %d over the "
          "limit\n",
          entry.first.c_str(), entry.second.injected, entry.second.repeats, entry.second.capped);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(gFailed ? 1 : 0);
  }
};

const bool gFinisherInstalled = [] {
  if (FaultSweep::On()) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Finisher);
  }
  return true;
}();

}  // namespace

bool FaultSweep::On() { return std::getenv("CORVANE_FAULT_SWEEP") != nullptr; }

void FaultSweep::begin() {
  if (!On() || ::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
  (void)gFinisherInstalled;
  Progress& progress = gProgress[CurrentScenario()];
  if (progress.done) return;
  gRanThisIteration = true;
  m_begun = true;
  Host::get().restartFailableLog();
  m_setUpCalls = Host::get().failableCalls();
  progress.setUpCalls = m_setUpCalls;
  // The first run's own checks count; later runs meet what earlier ones left
  // in the process (a connector's count of servers), so theirs are muted.
  if (progress.warmedUp) {
    m_mute = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &m_muted);
  }
  if (progress.cleanRunDone) Host::get().failNthOfAny(progress.plan[progress.next]);
  StartCallRecord(progress.cleanRunDone);
}

void FaultSweep::end() {
  if (!m_begun) return;
  m_begun = false;
  const std::vector<CallRecord> record = StopCallRecord();
  Host& host = Host::get();
  const bool fired = host.sweptFaultFired();
  const Fn fn = host.sweptFunction();
  const bool pageSettings = host.sweptFaultOnPageSettings();
  host.clearSweptFault();
  m_mute.reset();

  Progress& progress = gProgress[CurrentScenario()];
  if (!progress.warmedUp) {
    // A scenario that fails or skips as written gives nothing to hold the
    // failing runs against.
    progress.warmedUp = true;
    progress.done = ::testing::Test::HasFailure() || ::testing::Test::IsSkipped();
    return;
  }
  if (!progress.cleanRunDone) {
    progress.cleanRunDone = true;
    progress.clean = record;
    progress.limit = std::atoi(std::getenv("CORVANE_FAULT_SWEEP"));
    Plan(progress, m_setUpCalls);
    progress.done = progress.plan.empty();
    return;
  }
  if (fired) {
    ++progress.injected;
    CheckFaultedCall(progress, record, fn, pageSettings);
  } else {
    ADD_FAILURE() << "fault sweep: browser call " << progress.plan[progress.next]
                  << " never came; the scenario made fewer calls than as written";
  }
  progress.done = ++progress.next == progress.plan.size();
}

}  // namespace testhost
