#include "bridge/accepting_threads.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <utility>

#include "framework/guard.h"
#include "framework/log.h"

namespace {

struct ThreadStart {
  std::shared_ptr<CommandQueue> queue;
  AcceptingConnector connector;
};

int NextCommand(const AcceptingConnector& connector, ConnectorCommand* record) {
  *record = ConnectorCommand{0, nullptr};
  const int status = connector.getCommand(record);
  __loginf("CorvaneSI: got command [%s] for client %d",
           record->command != nullptr ? record->command : "(null)", record->clientId);
  return status;
}

void RunAcceptingThread(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  GuardedCall([&] {
    AcceptCommands(*start->queue, start->connector);
    return true;
  });
}

// A command whose copy cannot be made is lost; the connector's text and the
// thread are not.
bool Queue(CommandQueue& queue, const ConnectorCommand& record) {
  try {
    queue.PushFront(record.clientId, record.command, std::strlen(record.command));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void AcceptCommands(CommandQueue& queue, const AcceptingConnector& connector) {
  ConnectorCommand record;
  int status = NextCommand(connector, &record);
  while (status == 0) {
    if (record.command == nullptr) {
      connector.freeCommand(&record);
      return;
    }
    const int32_t clientId = record.clientId;
    const bool queued = Queue(queue, record);
    connector.freeCommand(&record);
    if (!queued) __logerr("Can not queue command for client %d, out of memory", clientId);
    status = NextCommand(connector, &record);
  }
  __logerr("Can not query command, error %d", status);
}

bool AcceptingThreads::Start(std::shared_ptr<CommandQueue> queue, AcceptingConnector connector) {
  // A page may start the server again and again: the handles of threads that
  // ended go now, not with the bridge.
  m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                 [](const std::unique_ptr<ThreadHandle>& thread) {
                                   return thread->WaitForEnd(0);
                                 }),
                  m_threads.end());
  auto start = std::make_unique<ThreadStart>(ThreadStart{std::move(queue), connector});
  // Room for the handle before the thread runs: a throw after that would
  // free the start that the thread owns.
  m_threads.reserve(m_threads.size() + 1);
  Result<std::unique_ptr<ThreadHandle>> thread = StartThread(RunAcceptingThread, start.get());
  if (!thread) {
    __logerr("thread_create failed, error %d", thread.error().value());
    return false;
  }
  start.release();  // the thread's now
  m_threads.push_back(std::move(*thread));
  return true;
}

bool AcceptingThreads::WaitForEnd(unsigned milliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  bool allEnded = true;
  for (const std::unique_ptr<ThreadHandle>& thread : m_threads) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    allEnded =
        thread->WaitForEnd(left.count() > 0 ? static_cast<unsigned>(left.count()) : 0) && allEnded;
  }
  return allEnded;
}
