#include "tests/support/failing_allocator.h"

#include "testhost/host.h"
#include "tests/support/failing_new.h"

namespace {

thread_local int t_countdown = 0;
thread_local bool t_failed = false;

bool CountDown() {
  if (t_countdown == 0 || testhost::InBrowserFunction()) return false;
  if (--t_countdown != 0) return false;
  t_failed = true;
  return true;
}

}  // namespace

namespace failing_allocator {

void FailNth(int n) {
  t_countdown = n;
  t_failed = false;
}

void Disarm() { t_countdown = 0; }

bool Failed() { return t_failed; }

}  // namespace failing_allocator

#if defined(_WIN32)
// A Windows DLL links its C++ runtime statically and keeps its own operator
// new; the plug-in's test build (plugin_failing_new.cpp) asks the program here
// whether each of its allocations is to fail.
extern "C" __declspec(dllexport) int CorvaneTestFailsAllocation() { return CountDown() ? 1 : 0; }
#endif

bool FailThisAllocation() { return CountDown(); }
