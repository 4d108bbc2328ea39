// The queue between the accepting threads and script's polls. It is shared by
// reference count, so a thread that outlives the bridge object still queues
// into memory that it keeps alive.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/lock.h"

struct PendingCommand {
  int32_t clientId;
  std::string request;  // the connector's text up to its NUL
};

class CommandQueue {
 public:
  // Newest at the front, so the oldest leaves from the back first.
  void PushFront(PendingCommand command);

  // Every queued command, oldest first, with the text script gets for them,
  // built while the lock is held.
  struct Drained {
    std::vector<PendingCommand> commands;
    std::string text;
  };
  Drained Drain();

  // Commands that a drain took but could not hand over go back behind the
  // ones queued since, oldest last, so that they leave first and in order.
  void PutBack(std::vector<PendingCommand> commands);

  void Clear();

 private:
  Lock m_lock;
  std::deque<PendingCommand> m_commands;
};
