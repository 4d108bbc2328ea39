/*
 * Keeps commands in a singly linked list from oldest to newest and moves whole lists between the
 * shared queue and a poll by swapping pointers. Accepting threads append at the newest end; a poll
 * takes the entire list, drops what it delivered and returns the rest. A list frees the nodes it
 * still holds when it is destroyed.
 */
#include "bridge/command_queue.h"

#include <cstring>
#include <new>
#include <utility>

QueuedCommand* QueuedCommand::Make(int32_t clientId, const char* text, size_t length) {
  // The text follows the struct with no NUL added, so readers must go by `length`.
  void* block = ::operator new(sizeof(QueuedCommand) + length);
  QueuedCommand* command = new (block) QueuedCommand{clientId, length, nullptr};
  if (length > 0) std::memcpy(command + 1, text, length);
  return command;
}

void QueuedCommand::Free(QueuedCommand* command) {
  command->~QueuedCommand();
  ::operator delete(command);
}

CommandList::~CommandList() { DropOldest(m_size); }

void CommandList::PushNewest(QueuedCommand* command) {
  command->newer = nullptr;
  if (m_newest != nullptr) {
    m_newest->newer = command;
  } else {
    m_oldest = command;
  }
  m_newest = command;
  ++m_size;
}

void CommandList::DropOldest(size_t count) {
  for (; count > 0 && m_oldest != nullptr; --count) {
    QueuedCommand* gone = m_oldest;
    m_oldest = gone->newer;
    QueuedCommand::Free(gone);
    --m_size;
  }
  // Once the last node is freed, a stale m_newest would make the next PushNewest write into freed
  // memory.
  if (m_oldest == nullptr) m_newest = nullptr;
}

void CommandList::PrependOlder(CommandList&& older) {
  if (older.empty()) return;
  // With 1, 2 coming back and 3 queued since, 2 links to 3 and the list reads 1, 2, 3.
  older.m_newest->newer = m_oldest;
  if (m_newest == nullptr) m_newest = older.m_newest;
  m_oldest = older.m_oldest;
  m_size += older.m_size;
  // Emptied so that the destructor of `older` does not free nodes this list now owns.
  older.m_oldest = older.m_newest = nullptr;
  older.m_size = 0;
}

void CommandList::Swap(CommandList& other) noexcept {
  std::swap(m_oldest, other.m_oldest);
  std::swap(m_newest, other.m_newest);
  std::swap(m_size, other.m_size);
}

void CommandQueue::PushFront(int32_t clientId, const char* text, size_t length) {
  QueuedCommand* command = QueuedCommand::Make(clientId, text, length);
  LockScope scope(m_lock);
  m_commands.PushNewest(command);
  m_holdsCommands.store(true, std::memory_order_relaxed);
}

CommandList CommandQueue::TakeAll() {
  CommandList taken;
  if (!m_holdsCommands.load(std::memory_order_relaxed)) return taken;
  LockScope scope(m_lock);
  taken.Swap(m_commands);
  m_holdsCommands.store(false, std::memory_order_relaxed);
  return taken;
}

void CommandQueue::PutBack(CommandList commands) {
  if (commands.empty()) return;
  LockScope scope(m_lock);
  m_commands.PrependOlder(std::move(commands));
  m_holdsCommands.store(true, std::memory_order_relaxed);
}

void CommandQueue::Clear() {
  // Declared before the lock scope and so destroyed after it: the nodes are freed with the lock
  // already released.
  CommandList dropped;
  LockScope scope(m_lock);
  dropped.Swap(m_commands);
  m_holdsCommands.store(false, std::memory_order_relaxed);
}
