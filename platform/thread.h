// Threads that run beside the browser's own. A started thread runs at once
// with the default stack size; its handle lets the starter wait a bounded time
// for the end, and forgets the thread when dropped (the thread runs on).
#pragma once

#include <memory>

#include "platform/result.h"

class ThreadHandle {
 public:
  struct Impl;
  explicit ThreadHandle(std::unique_ptr<Impl> impl);
  ~ThreadHandle();
  ThreadHandle(const ThreadHandle&) = delete;
  ThreadHandle& operator=(const ThreadHandle&) = delete;

  // True when the thread ended within the time (or had ended already).
  bool WaitForEnd(unsigned milliseconds);

 private:
  std::unique_ptr<Impl> m_impl;
};

using ThreadBody = void (*)(void* argument);

// The handle of the running thread, or the system's code when it refuses one
// (Windows: GetLastError after CreateThread; POSIX: pthread_create's result).
// Throws std::bad_alloc only before the thread starts.
// Windows: the module holding `body` stays loaded until the thread ends, so a
// browser that unloads the plug-in never pulls the code from under it.
// POSIX, which cannot release a library from the thread that runs its code: a
// thread still running when its handle is dropped keeps the library loaded
// for good.
Result<std::unique_ptr<ThreadHandle>> StartThread(ThreadBody body, void* argument);
