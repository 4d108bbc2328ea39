// Linked into a test build of a Windows plug-in: its operator new fails when
// the test program's failing allocator (failing_allocator.cpp, exported from
// the program) says so. A program without that export fails nothing.
#include <windows.h>

#include "tests/support/failing_new.h"

namespace {
using Decision = int (*)();
}  // namespace

bool FailThisAllocation() {
  static const Decision decide = reinterpret_cast<Decision>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(nullptr), "CorvaneTestFailsAllocation")));
  return decide != nullptr && decide() != 0;
}
