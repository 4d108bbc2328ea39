#include "platform/lock.h"

#include <windows.h>

namespace {

// The lock guards a few pointer moves at a time, so a waiter that spins for
// a while mostly gets it before a sleep in the kernel and the wake-up would
// have paid off.
constexpr DWORD kSpinsBeforeSleeping = 4000;

}  // namespace

struct Lock::Impl {
  CRITICAL_SECTION section;
};

Lock::Lock() : m_impl(std::make_unique<Impl>()) {
  InitializeCriticalSectionAndSpinCount(&m_impl->section, kSpinsBeforeSleeping);
}
Lock::~Lock() { DeleteCriticalSection(&m_impl->section); }
void Lock::Enter() { EnterCriticalSection(&m_impl->section); }
void Lock::Leave() { LeaveCriticalSection(&m_impl->section); }
