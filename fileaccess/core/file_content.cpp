/*
 * Collects a file of unknown size in a growing list of chunks, then hands it over in one copy.
 * ReadAll fills the last chunk and adds another when it is full; StartsWith and DropFront work on
 * the front across chunk borders, and MoveTo empties the list. m_size stays equal to the sum of
 * end minus begin over the chunks.
 */
#include "fileaccess/core/file_content.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Small files stay small; large ones are read in requests big enough for the
// C library to pass them straight to the system.
constexpr size_t kFirstChunk = size_t{64} << 10;
constexpr size_t kLargestChunk = size_t{64} << 20;

}  // namespace

bool FileContent::AddChunk() {
  // Capacities double from 64 KiB through 128 and 256 KiB up to 64 MiB, then stay there.
  const size_t capacity =
      m_chunks.empty() ? kFirstChunk : std::min(m_chunks.back().capacity * 2, kLargestChunk);
  Chunk chunk;
  chunk.bytes.reset(new (std::nothrow) char[capacity]);
  if (!chunk.bytes) return false;
  chunk.capacity = capacity;
  m_chunks.push_back(std::move(chunk));
  return true;
}

FileContent::Outcome FileContent::ReadAll(RegularFile& file, uint64_t limit) {
  for (;;) {
    if (m_chunks.empty() || m_chunks.back().end == m_chunks.back().capacity) {
      if (!AddChunk()) return Outcome::noMemory;
    }
    Chunk& chunk = m_chunks.back();
    // One byte past the limit is enough to know the file is too large.
    const uint64_t allowed = limit - m_size + 1;
    // With a limit of 10 and 10 bytes read, one more byte is requested: getting it means tooLarge,
    // getting none means complete.
    const size_t wanted =
        static_cast<size_t>(std::min<uint64_t>(chunk.capacity - chunk.end, allowed));
    const Result<size_t> got = file.Read(chunk.bytes.get() + chunk.end, wanted);
    if (!got) return Outcome::readError;
    if (*got == 0) return Outcome::complete;
    chunk.end += *got;
    m_size += *got;
    if (m_size > limit) return Outcome::tooLarge;
  }
}

bool FileContent::StartsWith(const char* bytes, size_t count) const {
  if (m_size < count) return false;
  for (const Chunk& chunk : m_chunks) {
    const size_t n = std::min(count, chunk.end - chunk.begin);
    if (std::memcmp(chunk.bytes.get() + chunk.begin, bytes, n) != 0) return false;
    bytes += n;
    count -= n;
    if (count == 0) return true;
  }
  return count == 0;
}

void FileContent::DropFront(size_t count) {
  count = static_cast<size_t>(std::min<uint64_t>(count, m_size));
  m_size -= count;
  for (Chunk& chunk : m_chunks) {
    const size_t n = std::min(count, chunk.end - chunk.begin);
    // Dropping only moves begin, so no bytes are shifted and the memory stays until MoveTo.
    chunk.begin += n;
    count -= n;
    if (count == 0) break;
  }
}

void FileContent::MoveTo(char* out) {
  for (Chunk& chunk : m_chunks) {
    const size_t n = chunk.end - chunk.begin;
    // A chunk can be empty: a file of exactly 65536 bytes fills the first one and needs a second
    // just to meet its end.
    if (n > 0) std::memcpy(out, chunk.bytes.get() + chunk.begin, n);
    out += n;
    chunk = Chunk();
  }
  m_chunks.clear();
  m_size = 0;
}
