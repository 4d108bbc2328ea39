// Writing a file so that a failure keeps what it held: the space for the new
// bytes is taken before any old byte is overwritten (by writing first what
// goes beyond the old end), and a failed write cuts the file back to its old
// length (or removes a file that it created). Appends go to the end as other
// writers leave it, and a failed one is cut back only while no other writer
// has appended after it. The file itself stays (same inode and permissions,
// so a hard link still shares it): nothing is written to a temporary file and
// renamed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fileaccess/core/block_source.h"

enum class WriteMode {
  replaceWithMark,  // the content becomes a UTF-8 byte order mark and the data
  append,           // the data goes after the content, with no mark
};

enum class WriteOutcome {
  written,
  notOpened,   // no regular file opened for writing there
  notWritten,  // it opened, but the bytes could not all be put on the disk
};

// What one write puts into the file. Bytes that the caller holds whole (a
// script string) are written where they lie, with no copy. Bytes made a block
// at a time (decoded data) can only be appended: a replacing write takes the
// space beyond the old end before it overwrites a byte, so it needs them whole.
class NewContent {
 public:
  NewContent(WriteMode mode, const char* data, size_t size)
      : m_mode(mode), m_held(data, size), m_blocks(nullptr) {}
  explicit NewContent(BlockSource& appended) : m_mode(WriteMode::append), m_blocks(&appended) {}

  WriteMode mode() const { return m_mode; }
  // The bytes held whole, when no block source makes them.
  std::string_view held() const { return m_held; }
  BlockSource* blocks() const { return m_blocks; }

 private:
  WriteMode m_mode;
  std::string_view m_held;
  BlockSource* m_blocks;
};

WriteOutcome WriteKeepingOldContent(const std::string& path, const NewContent& content);
