#include "crash_report.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

void writeText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

// Only async-signal-safe calls here; backtrace() is loaded before any crash
// (see reportCrashes), so it does not allocate now.
void onCrash(int signal) {
  writeText("\nThe browser crashed (");
  writeText(strsignal(signal));
  writeText("); backtrace:\n");
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void reportCrashes() {
  void* warmUp[1];
  backtrace(warmUp, 1);
  // A stack of its own, so that a stack overflow is reported too.
  static char handlerStack[1 << 16];
  stack_t stack = {};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  sigaltstack(&stack, nullptr);
  const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
  for (int s : signals) {
    struct sigaction action = {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigaction(s, &action, nullptr);
  }
}
