// The accepting threads: each waits inside the connector's getCommand and
// queues every command a client sends, until the connector hands over no
// command or fails.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "bridge/command_queue.h"
#include "bridge/connector_api.h"
#include "platform/thread.h"

// The two connector functions a thread calls; each thread keeps its own copy.
struct AcceptingConnector {
  ConnectorGetCommandFn getCommand;
  ConnectorFreeCommandFn freeCommand;
};

// The loop one accepting thread runs, until its connector says no more.
void AcceptCommands(CommandQueue& queue, const AcceptingConnector& connector);

class AcceptingThreads {
 public:
  // One more thread on the queue. When the system gives none, the failure is
  // logged and the answer is false.
  bool Start(std::shared_ptr<CommandQueue> queue, AcceptingConnector connector);

  // Waits up to `milliseconds` in all; true when every thread has ended. A
  // thread that has not holds its own reference to the queue and runs on.
  bool WaitForEnd(unsigned milliseconds);

  // The threads whose handles are still held: every one that may still run,
  // and any that ended since the last start.
  size_t held() const { return m_threads.size(); }

 private:
  std::vector<std::unique_ptr<ThreadHandle>> m_threads;
};
