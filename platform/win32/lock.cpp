/*
 * Implements the lock with a critical section: its holder may enter again, and each Enter needs a
 * Leave.
 */
#include "platform/lock.h"

#include <windows.h>

struct Lock::Impl {
  CRITICAL_SECTION section;
};

Lock::Lock() : m_impl(std::make_unique<Impl>()) { InitializeCriticalSection(&m_impl->section); }
Lock::~Lock() { DeleteCriticalSection(&m_impl->section); }
void Lock::Enter() { EnterCriticalSection(&m_impl->section); }
void Lock::Leave() { LeaveCriticalSection(&m_impl->section); }
