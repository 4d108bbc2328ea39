#include "platform/nul_search.h"

#include <cstdint>
#include <cstring>

namespace {

// Exact: a word has a zero byte when some byte's high bit is set by the
// subtraction and was clear before.
bool HasZeroByte(uint64_t word) {
  return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

}  // namespace

const char* FindNul(const char* bytes, size_t count) {
  const char* const end = bytes + count;
  while (bytes != end && reinterpret_cast<uintptr_t>(bytes) % sizeof(uint64_t) != 0) {
    if (*bytes == '\0') return bytes;
    ++bytes;
  }
  for (; end - bytes >= static_cast<ptrdiff_t>(sizeof(uint64_t)); bytes += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if (HasZeroByte(word)) break;
  }
  for (; bytes != end; ++bytes) {
    if (*bytes == '\0') return bytes;
  }
  return nullptr;
}
