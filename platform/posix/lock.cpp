#include "platform/lock.h"

#include <pthread.h>

namespace {

// The lock guards a few pointer moves at a time, so a waiter that tries
// again for a while mostly gets it before a sleep in the kernel and the
// wake-up would have paid off.
constexpr int kTriesBeforeSleeping = 100;

}  // namespace

struct Lock::Impl {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};

Lock::Lock() : m_impl(std::make_unique<Impl>()) {}
Lock::~Lock() { pthread_mutex_destroy(&m_impl->mutex); }

void Lock::Enter() {
  for (int i = 0; i < kTriesBeforeSleeping; ++i) {
    if (pthread_mutex_trylock(&m_impl->mutex) == 0) return;
  }
  pthread_mutex_lock(&m_impl->mutex);
}

void Lock::Leave() { pthread_mutex_unlock(&m_impl->mutex); }
