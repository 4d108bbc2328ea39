#include "bridge/command_queue.h"

#include <utility>

#include "bridge/command_text.h"

void CommandQueue::PushFront(PendingCommand command) {
  LockScope scope(m_lock);
  m_commands.push_front(std::move(command));
}

CommandQueue::Drained CommandQueue::Drain() {
  Drained drained;
  LockScope scope(m_lock);
  while (!m_commands.empty()) {
    drained.commands.push_back(std::move(m_commands.back()));
    m_commands.pop_back();
  }
  drained.text = CommandListText(drained.commands);
  return drained;
}

void CommandQueue::PutBack(std::vector<PendingCommand> commands) {
  LockScope scope(m_lock);
  for (auto it = commands.rbegin(); it != commands.rend(); ++it)
    m_commands.push_back(std::move(*it));
}

void CommandQueue::Clear() {
  std::deque<PendingCommand> dropped;
  LockScope scope(m_lock);
  dropped.swap(m_commands);
}
