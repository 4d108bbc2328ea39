// The queue between the accepting threads and script's polls. It is shared by
// reference count, so a thread that outlives the bridge object still queues
// into memory that it keeps alive.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/lock.h"

// One queued command in a single block with its text, linked to the next
// newer one.
struct QueuedCommand {
  int32_t clientId;
  size_t length;
  QueuedCommand* newer;
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }

  // The command's block with a copy of its text; throws when memory runs out.
  static QueuedCommand* Make(int32_t clientId, const char* text, size_t length);
  static void Free(QueuedCommand* command);
};

// Commands in arrival order, oldest first. Taking every command, handing out
// the oldest and putting the rest back only relink blocks: nothing is
// allocated while the lock is held, and nothing taken can be lost to a failed
// allocation on the way back.
class CommandList {
 public:
  CommandList() = default;
  CommandList(CommandList&& other) noexcept { Swap(other); }
  CommandList& operator=(CommandList&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~CommandList();

  bool empty() const { return m_oldest == nullptr; }
  size_t size() const { return m_size; }
  const QueuedCommand* oldest() const { return m_oldest; }

  void PushNewest(QueuedCommand* command);
  // Frees the oldest `count` commands.
  void DropOldest(size_t count);
  // `older` goes in front of this list's oldest.
  void PrependOlder(CommandList&& older);
  void Swap(CommandList& other) noexcept;

 private:
  QueuedCommand* m_oldest = nullptr;
  QueuedCommand* m_newest = nullptr;
  size_t m_size = 0;
};

class CommandQueue {
 public:
  // The newest command; its block is made before the lock is taken.
  void PushFront(int32_t clientId, const char* text, size_t length);

  // Every queued command; the queue is empty afterwards.
  CommandList TakeAll();

  // Commands that a poll took but did not hand over go back behind the ones
  // queued since, so that they leave first and in their order.
  void PutBack(CommandList commands);

  void Clear();

 private:
  Lock m_lock;
  CommandList m_commands;
  // Whether m_commands holds anything, readable without the lock: script may
  // poll without pause, and a poll of an empty queue that took the lock each
  // time would keep the accepting threads waiting for it. The lock still
  // guards the list; a push missed by this hint goes out with the next poll.
  std::atomic<bool> m_holdsCommands{false};
};
