// A mutual-exclusion lock: a critical section on Windows, a mutex on POSIX.
#pragma once

#include <memory>

class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Enter();
  void Leave();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

class LockScope {
 public:
  explicit LockScope(Lock& lock) : m_lock(lock) { m_lock.Enter(); }
  ~LockScope() { m_lock.Leave(); }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  Lock& m_lock;
};
