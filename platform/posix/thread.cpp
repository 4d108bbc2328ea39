#include "platform/thread.h"

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <cerrno>

#include "platform/posix/system_error.h"

// POSIX threads run detached: the end is told through a flag under a mutex,
// which both sides keep alive until the later of them lets go.
struct ThreadHandle::Impl {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t ended = PTHREAD_COND_INITIALIZER;
  bool done = false;
  int owners = 2;  // the handle and the thread
  ThreadBody body = nullptr;
  void* argument = nullptr;
};

namespace {

void Release(ThreadHandle::Impl* impl) {
  pthread_mutex_lock(&impl->mutex);
  const bool last = --impl->owners == 0;
  pthread_mutex_unlock(&impl->mutex);
  if (!last) return;
  pthread_cond_destroy(&impl->ended);
  pthread_mutex_destroy(&impl->mutex);
  delete impl;
}

void* Run(void* raw) {
  auto* impl = static_cast<ThreadHandle::Impl*>(raw);
  impl->body(impl->argument);
  pthread_mutex_lock(&impl->mutex);
  impl->done = true;
  pthread_cond_broadcast(&impl->ended);
  pthread_mutex_unlock(&impl->mutex);
  Release(impl);
  return nullptr;
}

// A thread that outlives its handle may outlive its starter too: the library
// that holds its code then stays loaded for good, as Windows keeps a module
// for a thread's life, rather than be unloaded under the running thread.
void KeepCodeLoaded(ThreadBody body) {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(body), &info) == 0 || info.dli_fname == nullptr) return;
  if (void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
    dlclose(library);
}

timespec Deadline(unsigned milliseconds) {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  t.tv_sec += milliseconds / 1000;
  t.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (t.tv_nsec >= 1000000000L) {
    t.tv_sec += 1;
    t.tv_nsec -= 1000000000L;
  }
  return t;
}

}  // namespace

ThreadHandle::ThreadHandle(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ThreadHandle::~ThreadHandle() {
  pthread_mutex_lock(&m_impl->mutex);
  const bool running = !m_impl->done && m_impl->owners == 2;
  pthread_mutex_unlock(&m_impl->mutex);
  if (running) KeepCodeLoaded(m_impl->body);
  Release(m_impl.release());
}

bool ThreadHandle::WaitForEnd(unsigned milliseconds) {
  const timespec deadline = Deadline(milliseconds);
  pthread_mutex_lock(&m_impl->mutex);
  int status = 0;
  while (!m_impl->done && status != ETIMEDOUT)
    status = pthread_cond_timedwait(&m_impl->ended, &m_impl->mutex, &deadline);
  const bool done = m_impl->done;
  pthread_mutex_unlock(&m_impl->mutex);
  return done;
}

Result<std::unique_ptr<ThreadHandle>> StartThread(ThreadBody body, void* argument) {
  // The handle is made before the thread starts: once it runs, nothing here
  // may throw and take from under it what it was given.
  auto impl = std::make_unique<ThreadHandle::Impl>();
  ThreadHandle::Impl* shared = impl.get();
  shared->body = body;
  shared->argument = argument;
  auto handle = std::make_unique<ThreadHandle>(std::move(impl));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int status = pthread_create(&thread, &attributes, Run, shared);
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    shared->owners = 1;  // no thread took its share
    return ErrorOf(status);
  }
  return handle;
}
