#include "fileaccess/core/whole_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fileaccess/core/charset.h"
#include "platform/nul_search.h"

namespace {

using Outcome = FileContent::Outcome;

// Small enough to be in the cache still when it is searched for a NUL, large
// enough that the system calls do not count.
constexpr size_t kPiece = size_t{256} << 10;

// The system copies into a cache-line-aligned destination at about twice the
// speed of an unaligned one, so the piece after the three bytes of the head
// only reaches the next line.
constexpr uintptr_t kLine = 64;

size_t PieceAt(const char* at, uint64_t left) {
  const uintptr_t offset = reinterpret_cast<uintptr_t>(at) % kLine;
  const size_t piece = offset == 0 ? kPiece : static_cast<size_t>(kLine - offset);
  return static_cast<size_t>(std::min<uint64_t>(piece, left));
}

// The first read, which must hold the mark when there is one, ends at a line
// boundary, so that the pieces after it need no read of their own to align.
size_t FirstPiece(const char* block) {
  const size_t toLine = static_cast<size_t>(kLine - reinterpret_cast<uintptr_t>(block) % kLine);
  return toLine >= kUTF8ByteOrderMarkSize ? toLine : toLine + kLine;
}

// A block of the allocator's that goes back to it unless it is handed over.
class Block {
 public:
  Block(const BlockAllocator& allocator, uint64_t size) : m_allocator(allocator) {
    if (size <= UINT32_MAX) m_bytes = static_cast<char*>(allocator.allocate(uint32_t(size)));
  }
  ~Block() {
    if (m_bytes != nullptr) m_allocator.release(m_bytes);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  char* get() const { return m_bytes; }
  char* release() { return std::exchange(m_bytes, nullptr); }

 private:
  const BlockAllocator& m_allocator;
  char* m_bytes = nullptr;
};

class FirstNul {
 public:
  // Looks at bytes [from, to) of `block`, unless a NUL was found before.
  void Look(const char* block, uint64_t from, uint64_t to) {
    if (m_found || from >= to) return;
    const char* nul = FindNul(block + from, static_cast<size_t>(to - from));
    if (nul == nullptr) return;
    m_found = true;
    m_at = static_cast<uint64_t>(nul - block);
  }
  uint32_t TextLength(uint64_t length) const {
    return static_cast<uint32_t>(m_found ? m_at : length);
  }

 private:
  bool m_found = false;
  uint64_t m_at = 0;
};

Outcome Deliver(Block& block, uint64_t length, const FirstNul& nul, WholeText* text) {
  block.get()[length] = '\0';
  text->textLength = nul.TextLength(length);
  text->block = block.release();
  return Outcome::complete;
}

// The path for files whose size is unknown or too small to decide on the
// mark: read to the end in chunks, then one copy into the block.
Outcome ReadInChunks(RegularFile& file, uint64_t limit, const BlockAllocator& allocator,
                     WholeText* text) {
  FileContent content;
  // The mark is removed before delivery, so it does not count against the limit.
  const Outcome outcome = content.ReadAll(file, limit + kUTF8ByteOrderMarkSize);
  if (outcome != Outcome::complete) return outcome;
  detectBOM(content);
  if (content.size() > limit) return Outcome::tooLarge;
  Block block(allocator, content.size() + 1);
  if (block.get() == nullptr) return Outcome::noMemory;
  const uint64_t length = content.size();
  content.MoveTo(block.get());
  FirstNul nul;
  nul.Look(block.get(), 0, length);
  return Deliver(block, length, nul, text);
}

// A file that held more than its size said: what is in `block` is followed by
// `next` and whatever the file still holds.
Outcome ReadTheGrowth(RegularFile& file, uint64_t limit, const BlockAllocator& allocator,
                      Block& block, uint64_t length, char next, FirstNul& nul, WholeText* text) {
  if (length + 1 > limit) return Outcome::tooLarge;
  FileContent rest;
  const Outcome outcome = rest.ReadAll(file, limit - length - 1);
  if (outcome != Outcome::complete) return outcome;
  const uint64_t total = length + 1 + rest.size();
  Block whole(allocator, total + 1);
  if (whole.get() == nullptr) return Outcome::noMemory;
  std::memcpy(whole.get(), block.get(), static_cast<size_t>(length));
  whole.get()[length] = next;
  rest.MoveTo(whole.get() + length + 1);
  nul.Look(whole.get(), length, total);
  return Deliver(whole, total, nul, text);
}

// Reads up to `count` bytes, until at least `least` are in or the file ends;
// how many.
Result<size_t> ReadAtLeast(RegularFile& file, char* into, size_t count, size_t least) {
  size_t done = 0;
  while (done < least) {
    const Result<size_t> got = file.Read(into + done, count - done);
    if (!got) return got;
    if (*got == 0) break;
    done += *got;
  }
  return done;
}

// Reads on into `block`, which holds the first `length` bytes of a content
// that the size says is `expected` bytes long.
Outcome ReadTheRest(RegularFile& file, uint64_t limit, const BlockAllocator& allocator,
                    Block& block, uint64_t expected, uint64_t length, bool marked,
                    WholeText* text) {
  FirstNul nul;
  // At most one byte past the size: the file grew since its size was asked.
  nul.Look(block.get(), 0, std::min(length, expected));
  if (length > expected) {
    return ReadTheGrowth(file, limit, allocator, block, expected, block.get()[expected], nul, text);
  }
  while (length < expected) {
    const uint64_t left = expected - length;
    size_t wanted = PieceAt(block.get() + length, left);
    // The piece that completes the content also asks for the byte after it,
    // into the place of the NUL: a file that has it grew since its size was
    // asked, and one that has not needs no read more to tell its end.
    if (wanted == left) ++wanted;
    const Result<size_t> got = file.Read(block.get() + length, wanted);
    if (!got) return Outcome::readError;
    if (*got == 0) break;  // it shrank since its size was asked
    const uint64_t content = std::min(static_cast<uint64_t>(*got), left);
    nul.Look(block.get(), length, length + content);
    length += content;
    if (static_cast<uint64_t>(*got) > left) {
      return ReadTheGrowth(file, limit, allocator, block, length, block.get()[length], nul, text);
    }
  }

  if (marked && length == 0) {
    // It shrank to the bare mark, which then is the content.
    Block mark(allocator, kUTF8ByteOrderMarkSize + 1);
    if (mark.get() == nullptr) return Outcome::noMemory;
    std::memcpy(mark.get(), kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize);
    return Deliver(mark, kUTF8ByteOrderMarkSize, nul, text);
  }
  return Deliver(block, length, nul, text);
}

// A size past the limit, which only a mark brings within it: the mark is
// looked at before a block is made.
Outcome ReadPastTheMark(RegularFile& file, uint64_t reported, uint64_t limit,
                        const BlockAllocator& allocator, WholeText* text) {
  char head[kUTF8ByteOrderMarkSize];
  const Result<size_t> got = ReadAtLeast(file, head, sizeof head, sizeof head);
  if (!got) return Outcome::readError;
  if (*got < sizeof head || std::memcmp(head, kUTF8ByteOrderMark, sizeof head) != 0) {
    return Outcome::tooLarge;
  }
  Block block(allocator, reported - kUTF8ByteOrderMarkSize + 1);
  if (block.get() == nullptr) return Outcome::noMemory;
  return ReadTheRest(file, limit, allocator, block, reported - kUTF8ByteOrderMarkSize, 0, true,
                     text);
}

}  // namespace

Outcome ReadWholeText(RegularFile& file, uint64_t reported, uint64_t limit,
                      const BlockAllocator& allocator, WholeText* text) {
  // Whether a leading mark goes depends on the content's final length, which
  // only a file longer than the mark settles in advance.
  if (reported <= kUTF8ByteOrderMarkSize) return ReadInChunks(file, limit, allocator, text);
  if (reported > limit + kUTF8ByteOrderMarkSize) return Outcome::tooLarge;
  if (reported > limit) return ReadPastTheMark(file, reported, limit, allocator, text);

  // The block is made before the mark is seen, as large as the content without
  // a mark, so that the first read goes into it already; a mark found there
  // costs a move of the few bytes behind it.
  Block block(allocator, reported + 1);
  if (block.get() == nullptr) return Outcome::noMemory;
  const Result<size_t> head =
      ReadAtLeast(file, block.get(),
                  static_cast<size_t>(std::min<uint64_t>(FirstPiece(block.get()), reported + 1)),
                  kUTF8ByteOrderMarkSize);
  if (!head) return Outcome::readError;
  const bool marked = *head >= kUTF8ByteOrderMarkSize &&
                      std::memcmp(block.get(), kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize) == 0;
  const uint64_t length = uint64_t{*head} - (marked ? kUTF8ByteOrderMarkSize : 0);
  if (marked) std::memmove(block.get(), block.get() + kUTF8ByteOrderMarkSize, length);
  return ReadTheRest(file, limit, allocator, block,
                     reported - (marked ? kUTF8ByteOrderMarkSize : 0), length, marked, text);
}
