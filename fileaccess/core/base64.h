// The lenient Base64 decoder behind writeBase64ToFile: white space is skipped
// anywhere, a character outside the alphabet counts as 0, decoding stops at
// the first pad character in the third or fourth place of a group, and no
// input is an error.
//
// A text is decoded a block at a time, so that its bytes go to the file as
// they come and never exist whole beside the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fileaccess/core/block_source.h"

// How far the decoding of one text has come.
struct B64Cursor {
  B64Cursor(const char* data, uint32_t length);

  // The first character not yet read; null once the text is done (its end
  // reached, or a pad character met that ends it).
  const char* next;
  const char* end;
};

// Decodes the text at `text` into `out`: as many whole groups as fit into
// `capacity` bytes (at least 3), and moves the cursor past them. Gives the
// number of bytes made, which is 0 only once the text is done.
size_t decode_b64(B64Cursor& text, char* out, size_t capacity);

// The decoded bytes of a text, in blocks of one buffer that is taken when
// the object is made (no larger than a short text needs); the text must
// outlive it.
class B64Blocks final : public BlockSource {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 20;

  B64Blocks(const char* data, uint32_t length);
  std::string_view NextBlock() noexcept override;

 private:
  B64Cursor m_text;
  size_t m_capacity;
  std::unique_ptr<char[]> m_block;
};
