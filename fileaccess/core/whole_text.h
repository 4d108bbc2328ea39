// Reading a whole text file into one block of the browser's: the size is
// asked first and the bytes go straight into a block of that size plus its
// NUL, the byte order mark is looked at before the rest is read so that the
// rest lands at the block's start, and the first NUL is looked for while each
// piece is still in the cache. Files that report no size, or that grow while
// they are read, take the chunked path, with the same result.
#pragma once

#include <cstdint>

#include "fileaccess/core/file_content.h"
#include "platform/regular_file.h"

// The browser's allocator, or a test's.
struct BlockAllocator {
  void* (*allocate)(uint32_t size);
  void (*release)(void* block);
};

struct WholeText {
  char* block = nullptr;    // the content and a NUL after it; the caller's to hand over
  uint32_t textLength = 0;  // the bytes before the block's first NUL
};

// The file's content from its position, less one leading mark when the
// content is longer than the mark. `reportedSize` is what the system said of
// the file (RegularFile::SizeAtOpen, 0 when it says nothing); the bytes decide where
// they differ. More than `limit` bytes of content give tooLarge; a file whose
// size says so fails before a byte is read.
FileContent::Outcome ReadWholeText(RegularFile& file, uint64_t reportedSize, uint64_t limit,
                                   const BlockAllocator& allocator, WholeText* text);
