// An in-process connector for the pump's own tests: producers push commands,
// getCommand waits for one, and stop() makes every getCommand hand over no
// command. The functions are the C entry points the pump calls.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "bridge/accepting_threads.h"

class FakeConnector {
 public:
  FakeConnector();
  ~FakeConnector();

  void push(int32_t clientId, const std::string& text);
  void fail(int code);  // the next getCommand answers `code`
  void stop();          // every getCommand from now on gives no command
  void hold(bool on);   // while on, stop() lets no waiting caller go

  // Waits (5 s at most) until `count` callers are inside getCommand.
  bool awaitWaiting(int count);
  // Waits (5 s at most) until `count` commands were freed again.
  bool awaitFreed(int count);
  int handedOut();
  int freed();
  int nullCommands();

  AcceptingConnector functions() const;

 private:
  static int CORVANE_CONNECTOR_CALL GetCommand(ConnectorCommand* command);
  static int CORVANE_CONNECTOR_CALL FreeCommand(ConnectorCommand* command);

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<std::pair<int32_t, std::string>> m_inbound;
  int m_failCode = 0;
  bool m_stopped = false;
  bool m_hold = false;
  int m_waiting = 0;
  int m_handedOut = 0;
  int m_freed = 0;
  int m_nullCommands = 0;
};
