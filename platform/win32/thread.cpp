#include "platform/thread.h"

#include <windows.h>

#include "platform/win32/system_error.h"

struct ThreadHandle::Impl {
  HANDLE thread = nullptr;
};

namespace {

struct Start {
  ThreadBody body;
  void* argument;
  HMODULE module;  // held for the thread's life; null when it could not be had
};

DWORD WINAPI Run(LPVOID raw) {
  Start* start = static_cast<Start*>(raw);
  start->body(start->argument);
  HMODULE module = start->module;
  delete start;
  if (module != nullptr) FreeLibraryAndExitThread(module, 0);
  return 0;
}

HMODULE PinModuleOf(ThreadBody body) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(body)), &module))
    return nullptr;
  return module;
}

}  // namespace

ThreadHandle::ThreadHandle(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ThreadHandle::~ThreadHandle() {
  if (m_impl->thread != nullptr) CloseHandle(m_impl->thread);
}

bool ThreadHandle::WaitForEnd(unsigned milliseconds) {
  return WaitForSingleObject(m_impl->thread, milliseconds) == WAIT_OBJECT_0;
}

Result<std::unique_ptr<ThreadHandle>> StartThread(ThreadBody body, void* argument) {
  // The handle is made before the thread starts: once it runs, nothing here
  // may throw and take from under it what it was given.
  auto impl = std::make_unique<ThreadHandle::Impl>();
  ThreadHandle::Impl* made = impl.get();
  auto handle = std::make_unique<ThreadHandle>(std::move(impl));
  Start* start = new Start{body, argument, PinModuleOf(body)};
  made->thread = CreateThread(nullptr, 0, Run, start, 0, nullptr);
  if (made->thread == nullptr) {
    const std::error_code error = FailedCallError();
    if (start->module != nullptr) FreeLibrary(start->module);
    delete start;
    return error;
  }
  return handle;
}
