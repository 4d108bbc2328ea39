/*
 * Plays a blocking connector inside the test process. Tests queue commands or change the fail,
 * stop and hold flags, and callers blocked in GetCommand wake to look at that state again. One
 * mutex guards the queue, flags and counters, and one condition variable announces changes both to
 * those callers and to tests awaiting a count. A connector must exist for as long as its entry
 * points may be called, since they find it through a global pointer.
 */
#include "tests/bridge/fake_connector.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {
// Holds the connector constructed last; destroying a connector clears it.
FakeConnector* gCurrent = nullptr;  // the C entry points have no context argument
}

FakeConnector::FakeConnector() { gCurrent = this; }

FakeConnector::~FakeConnector() { gCurrent = nullptr; }

void FakeConnector::push(int32_t clientId, const std::string& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_inbound.emplace_back(clientId, text);
  m_changed.notify_all();
}

void FakeConnector::fail(int code) {
  std::lock_guard<std::mutex> guard(m_lock);
  // The code is never reset, so later calls fail as well, even while commands are queued.
  m_failCode = code;
  m_changed.notify_all();
}

void FakeConnector::stop() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_stopped = true;
  m_changed.notify_all();
}

void FakeConnector::hold(bool on) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_hold = on;
  m_changed.notify_all();
}

bool FakeConnector::awaitWaiting(int count) {
  std::unique_lock<std::mutex> guard(m_lock);
  // Waits for exactly this count, and returns false if it is not seen before the time runs out.
  return m_changed.wait_for(guard, std::chrono::seconds(5), [&] { return m_waiting == count; });
}

bool FakeConnector::awaitFreed(int count) {
  std::unique_lock<std::mutex> guard(m_lock);
  return m_changed.wait_for(guard, std::chrono::seconds(5), [&] { return m_freed == count; });
}

int FakeConnector::handedOut() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_handedOut;
}

int FakeConnector::freed() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_freed;
}

int FakeConnector::nullCommands() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_nullCommands;
}

AcceptingConnector FakeConnector::functions() const { return {GetCommand, FreeCommand}; }

int FakeConnector::GetCommand(ConnectorCommand* command) {
  FakeConnector& f = *gCurrent;
  std::unique_lock<std::mutex> guard(f.m_lock);
  ++f.m_waiting;
  f.m_changed.notify_all();
  // A queued command or a failure releases a caller even during a hold; only the release by stop()
  // is held back.
  f.m_changed.wait(guard, [&] {
    return !f.m_inbound.empty() || f.m_failCode != 0 || (f.m_stopped && !f.m_hold);
  });
  --f.m_waiting;
  f.m_changed.notify_all();
  if (f.m_failCode != 0) return f.m_failCode;
  // An empty queue here means stopped and not held. Commands queued before the stop are therefore
  // handed out first, and only then do callers get 0 with the struct left as they passed it.
  if (f.m_inbound.empty()) {
    ++f.m_nullCommands;
    return 0;
  }
  command->clientId = f.m_inbound.front().first;
  const std::string& text = f.m_inbound.front().second;
  // Allocated with malloc to match the free in FreeCommand; the extra byte takes the terminating
  // NUL.
  command->command = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(command->command, text.c_str(), text.size() + 1);
  f.m_inbound.pop_front();
  ++f.m_handedOut;
  return 0;
}

int FakeConnector::FreeCommand(ConnectorCommand* command) {
  FakeConnector& f = *gCurrent;
  std::lock_guard<std::mutex> guard(f.m_lock);
  if (command->command != nullptr) ++f.m_freed;
  std::free(command->command);
  // With the pointer cleared, freeing the same struct again neither releases the block twice nor
  // counts it twice.
  command->command = nullptr;
  f.m_changed.notify_all();
  return 0;
}
