#include "bridge/command_poll.h"

#include <cstring>
#include <utility>

#include "bridge/command_text.h"

namespace {

size_t ItemSize(const QueuedCommand* c) { return ItemTextSize(c->clientId, c->text(), c->length); }

// "[", the items with "," between them, "]" and the NUL, for the oldest
// `count` commands.
uint64_t BlockSize(const CommandList& commands, size_t count) {
  uint64_t size = 3 + (count > 0 ? count - 1 : 0);
  const QueuedCommand* c = commands.oldest();
  for (size_t i = 0; i < count; ++i, c = c->newer) size += ItemSize(c);
  return size;
}

// The most of the oldest commands whose text takes at most `bytes`.
size_t CountWithin(const CommandList& commands, uint64_t bytes) {
  uint64_t size = 3;
  size_t count = 0;
  for (const QueuedCommand* c = commands.oldest(); c != nullptr; c = c->newer) {
    size += ItemSize(c) + (count > 0 ? 1 : 0);
    if (size > bytes) break;
    ++count;
  }
  return count;
}

char* WriteText(const CommandList& commands, size_t count, char* out) {
  *out++ = '[';
  const QueuedCommand* c = commands.oldest();
  for (size_t i = 0; i < count; ++i, c = c->newer) {
    if (i > 0) *out++ = ',';
    out = WriteItemText(c->clientId, c->text(), c->length, out);
  }
  *out++ = ']';
  *out = '\0';
  return out;
}

// The block for the oldest `*count` commands, or for fewer, halving the size
// asked each time: the allocator may refuse one large piece and give several
// smaller ones (a 32-bit process rarely has a third of its space in one
// piece). The oldest command alone is the last try.
char* TakeBlock(const CommandList& commands, size_t* count, BlockAllocate allocate) {
  uint64_t size = BlockSize(commands, *count);
  for (;;) {
    if (size <= UINT32_MAX) {
      if (char* block = static_cast<char*>(allocate(static_cast<uint32_t>(size)))) return block;
    }
    if (*count <= 1) return nullptr;
    const size_t fewer = CountWithin(commands, size / 2);
    *count = fewer > 0 ? fewer : 1;
    size = BlockSize(commands, *count);
  }
}

}  // namespace

PollText Poll(CommandQueue& queue, BlockAllocate allocate) {
  CommandList taken = queue.TakeAll();
  PollText text;
  size_t count = taken.size();
  text.block = TakeBlock(taken, &count, allocate);
  if (text.block != nullptr) {
    text.length = static_cast<uint32_t>(WriteText(taken, count, text.block) - text.block);
    text.handed = count;
    taken.DropOldest(count);
  }
  queue.PutBack(std::move(taken));
  return text;
}
