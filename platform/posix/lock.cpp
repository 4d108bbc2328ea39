/*
 * A pthread mutex kept behind Impl; a thread must not Enter twice, nor destroy the lock while
 * held.
 */
#include "platform/lock.h"

#include <pthread.h>

struct Lock::Impl {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};

Lock::Lock() : m_impl(std::make_unique<Impl>()) {}
Lock::~Lock() { pthread_mutex_destroy(&m_impl->mutex); }
void Lock::Enter() { pthread_mutex_lock(&m_impl->mutex); }
void Lock::Leave() { pthread_mutex_unlock(&m_impl->mutex); }
