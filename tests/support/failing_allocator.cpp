#include "tests/support/failing_allocator.h"

#include <cstdlib>
#include <new>

#include "testhost/host.h"

namespace {

thread_local int t_countdown = 0;
thread_local bool t_failed = false;

bool ShouldFail() {
  if (t_countdown == 0 || testhost::InBrowserFunction()) return false;
  if (--t_countdown != 0) return false;
  t_failed = true;
  return true;
}

void* Allocate(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace failing_allocator {

void FailNth(int n) {
  t_countdown = n;
  t_failed = false;
}

void Disarm() { t_countdown = 0; }

bool Failed() { return t_failed; }

}  // namespace failing_allocator

#if defined(_WIN32)
// A Windows DLL links its C++ runtime statically and keeps its own operator
// new; the plug-in's test build (plugin_failing_new.cpp) asks the program here
// whether each of its allocations is to fail.
extern "C" __declspec(dllexport) int CorvaneTestFailsAllocation() { return ShouldFail() ? 1 : 0; }
#endif

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
