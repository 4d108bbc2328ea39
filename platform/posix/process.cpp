/*
 * Gives process and thread ids as int; on Linux the thread's is the kernel's own id.
 */
#include "platform/process.h"

#include <sys/syscall.h>
#include <unistd.h>

int CurrentProcessId() { return static_cast<int>(getpid()); }

int CurrentThreadId() {
#if defined(__linux__)
  return static_cast<int>(syscall(SYS_gettid));
#else
  return static_cast<int>(reinterpret_cast<intptr_t>(pthread_self()));
#endif
}

void DebuggerOutput(const char*) {}
