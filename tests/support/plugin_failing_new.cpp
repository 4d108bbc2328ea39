// Linked into a test build of a Windows plug-in: its operator new fails when
// the test program's failing allocator (failing_allocator.cpp, exported from
// the program) says so. A program without that export fails nothing.
#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

using Decision = int (*)();

bool ShouldFail() {
  static const Decision decide = reinterpret_cast<Decision>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(nullptr), "CorvaneTestFailsAllocation")));
  return decide != nullptr && decide() != 0;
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
