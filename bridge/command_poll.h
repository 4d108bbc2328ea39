// One poll of script's: the queued commands leave as one text, built after
// the queue's lock is let go, in one block sized in advance. When the block
// for all of them cannot be had, the oldest whole commands that fit a smaller
// block go, and the rest stay queued in order for the next poll; when not
// even the oldest command fits, every command stays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bridge/command_queue.h"

struct PollText {
  char* block = nullptr;  // "[...]" and a NUL, from the allocator; null when none could be had
  uint32_t length = 0;    // the text's bytes, without the NUL
  size_t handed = 0;      // how many commands the text lists
};

using BlockAllocate = void* (*)(uint32_t size);

PollText Poll(CommandQueue& queue, BlockAllocate allocate);
