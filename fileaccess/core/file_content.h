// A file's bytes as read when its size is not known in advance (files under
// /proc report none, and a file may grow while it is read): a list of large
// chunks, so that growing never copies what was already read. The bytes leave
// in one copy into the caller's block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/regular_file.h"

class FileContent {
 public:
  enum class Outcome { complete, readError, tooLarge, noMemory };

  // Reads from the file's position to its end. More than `limit` bytes stop
  // the read with tooLarge before the excess is read.
  Outcome ReadAll(RegularFile& file, uint64_t limit);

  uint64_t size() const { return m_size; }
  bool StartsWith(const char* bytes, size_t count) const;
  // Forgets the first `count` bytes (at most size()).
  void DropFront(size_t count);
  // Copies the size() bytes into `out`, releasing each chunk once it is
  // copied, so that the chunks and the block are held together one chunk at
  // a time. The content is empty afterwards.
  void MoveTo(char* out);

 private:
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t begin = 0;  // bytes before it were dropped
    size_t end = 0;    // bytes up to it were read
  };

  bool AddChunk();

  std::vector<Chunk> m_chunks;
  uint64_t m_size = 0;
};
