// A connector for the tests: the nine functions the bridge binds, over a real
// named-pipe server, plus test controls (names starting with "test") that a
// test program reaches by loading the same library.
//
// Every client connection gets the next client id. Commands from all clients
// of all servers wait in one queue for getCommand; setCommandResult writes the
// answer to the client with that id. stopServer ends every server and makes
// each getCommand, waiting or later, hand over no command.
#include <windows.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/connector_api.h"
#include "tests/connector/frame.h"

#define CONNECTOR_EXPORT extern "C" __declspec(dllexport)

namespace {

struct Client {
  explicit Client(HANDLE p) : pipe(p) {}
  ~Client() { CloseHandle(pipe); }
  HANDLE pipe;
  std::mutex writing;
};

struct Server {
  std::string path;
  HANDLE stop = nullptr;
  std::thread listener;
};

struct Queued {
  int32_t clientId;
  std::string text;
};

struct State {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Queued> inbound;
  std::vector<std::unique_ptr<Server>> servers;
  std::vector<std::thread> readers;
  std::map<int32_t, std::shared_ptr<Client>> clients;
  int32_t nextClientId = 1;
  unsigned stopEpoch = 0;
  int failCode = 0;
  bool holdOnStop = false;
  int waiting = 0;
  int nullCommands = 0;
  int commandsOut = 0;
  int commandsFreed = 0;
  int errorTextsOut = 0;
  int serversStarted = 0;
  int lastErrorCode = 0;
  std::string lastError;
  int32_t lastResultClient = 0;
  std::string lastResultText;
};

State& state() {
  static State* s = new State();  // outlives every thread at process exit
  return *s;
}

char* Duplicate(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void Enqueue(int32_t clientId, std::string text) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.inbound.push_back(Queued{clientId, std::move(text)});
  s.changed.notify_all();
}

void ReadClient(int32_t clientId, std::shared_ptr<Client> client, HANDLE stop) {
  std::string message;
  while (ReadFrame(client->pipe, &message, stop)) Enqueue(clientId, message);
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.clients.erase(clientId);
}

HANDLE NewInstance(const std::string& path) {
  return CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                          PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                          65536, 65536, 0, nullptr);
}

// Waits for a client on `pipe`; false when the server stops first.
bool AwaitClient(HANDLE pipe, HANDLE stop) {
  OVERLAPPED io{};
  io.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool connected = ConnectNamedPipe(pipe, &io) != FALSE;
  const DWORD error = GetLastError();
  if (!connected && error == ERROR_PIPE_CONNECTED) connected = true;
  if (!connected && error == ERROR_IO_PENDING) {
    HANDLE waits[2] = {io.hEvent, stop};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
      DWORD unused = 0;
      connected = GetOverlappedResult(pipe, &io, &unused, FALSE) != FALSE;
    } else {
      // The cancelled connect still writes its status into `io`: wait for
      // that before `io` and its event go.
      CancelIo(pipe);
      DWORD unused = 0;
      GetOverlappedResult(pipe, &io, &unused, TRUE);
    }
  }
  CloseHandle(io.hEvent);
  return connected;
}

void Listen(Server* server, HANDLE first) {
  State& s = state();
  HANDLE pipe = first;
  while (pipe != INVALID_HANDLE_VALUE && AwaitClient(pipe, server->stop)) {
    auto client = std::make_shared<Client>(pipe);
    std::lock_guard<std::mutex> guard(s.lock);
    const int32_t id = s.nextClientId++;
    s.clients[id] = client;
    s.readers.emplace_back(ReadClient, id, client, server->stop);
    pipe = NewInstance(server->path);
  }
  if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
}

int Fail(int code, const std::string& text) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.lastErrorCode = code;
  s.lastError = text;
  return code;
}

}  // namespace

CONNECTOR_EXPORT int getErrorDescription(char** text) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  *text = Duplicate(s.lastError);
  ++s.errorTextsOut;
  return 0;
}

CONNECTOR_EXPORT int freeErrorDescription(char** text) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (*text != nullptr) --s.errorTextsOut;
  std::free(*text);
  *text = nullptr;
  s.changed.notify_all();
  return 0;
}

CONNECTOR_EXPORT int getErrorCode() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.lastErrorCode;
}

CONNECTOR_EXPORT int32_t getBrowserProcessId() {
  return static_cast<int32_t>(GetCurrentProcessId());
}

CONNECTOR_EXPORT int startServer(const char* pipeName, const char* mode) {
  if (std::strcmp(mode, kConnectorMode) != 0) return Fail(22, std::string("unknown mode ") + mode);
  if (*pipeName == '\0') return Fail(3, "pipe name is empty");
  auto server = std::make_unique<Server>();
  server->path = PipePath(pipeName);
  HANDLE first = NewInstance(server->path);
  if (first == INVALID_HANDLE_VALUE)
    return Fail(static_cast<int>(GetLastError()), "can not create pipe " + server->path);
  server->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  server->listener = std::thread(Listen, server.get(), first);
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.servers.push_back(std::move(server));
  ++s.serversStarted;
  return 0;
}

CONNECTOR_EXPORT int stopServer() {
  State& s = state();
  std::vector<std::unique_ptr<Server>> servers;
  std::vector<std::thread> readers;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    servers.swap(s.servers);
    for (auto& server : servers) SetEvent(server->stop);
  }
  for (auto& server : servers) server->listener.join();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    readers.swap(s.readers);
  }
  for (std::thread& reader : readers) reader.join();
  for (auto& server : servers) CloseHandle(server->stop);
  std::lock_guard<std::mutex> guard(s.lock);
  s.clients.clear();
  s.inbound.clear();
  ++s.stopEpoch;
  s.changed.notify_all();
  return 0;
}

// The library built without getCommand stands for a connector of another
// version, which the bridge must refuse to bind.
#if !defined(CONNECTOR_LACKS_GET_COMMAND)
CONNECTOR_EXPORT int getCommand(ConnectorCommand* command) {
  State& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  const unsigned epoch = s.stopEpoch;
  const bool running = !s.servers.empty();
  ++s.waiting;
  s.changed.notify_all();
  auto stopped = [&] { return !s.holdOnStop && (!running || s.stopEpoch != epoch); };
  s.changed.wait(guard, [&] { return !s.inbound.empty() || s.failCode != 0 || stopped(); });
  --s.waiting;
  s.changed.notify_all();
  if (s.failCode != 0) {
    const int code = s.failCode;
    s.failCode = 0;
    return code;
  }
  if (s.inbound.empty()) {
    ++s.nullCommands;
    return 0;
  }
  command->clientId = s.inbound.front().clientId;
  command->command = Duplicate(s.inbound.front().text);
  s.inbound.pop_front();
  ++s.commandsOut;
  return 0;
}
#endif

CONNECTOR_EXPORT int freeCommand(ConnectorCommand* command) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (command->command != nullptr) {
    --s.commandsOut;
    ++s.commandsFreed;
  }
  std::free(command->command);
  command->command = nullptr;
  s.changed.notify_all();
  return 0;
}

CONNECTOR_EXPORT int setCommandResult(int32_t clientId, const char* response) {
  State& s = state();
  std::shared_ptr<Client> client;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.lastResultClient = clientId;
    s.lastResultText = response;
    auto it = s.clients.find(clientId);
    if (it == s.clients.end()) return 2;
    client = it->second;
  }
  std::lock_guard<std::mutex> writing(client->writing);
  return WriteFrame(client->pipe, response) ? 0 : 5;
}

// --- test controls ----------------------------------------------------------

// A command as if a client with that id had sent it.
CONNECTOR_EXPORT void testPushCommand(int32_t clientId, const char* text) {
  Enqueue(clientId, text);
}

// The getCommand that is waiting, or the next one, answers `code`.
CONNECTOR_EXPORT void testFailGetCommand(int code) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.failCode = code;
  s.changed.notify_all();
}

// While on, stopServer no longer ends a getCommand: a connector that is slow
// to let its callers go.
CONNECTOR_EXPORT void testHoldOnStop(int on) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.holdOnStop = on != 0;
  s.changed.notify_all();
}

// Waits until exactly `count` callers are inside getCommand, at most
// `milliseconds`; answers the number seen last.
CONNECTOR_EXPORT int testAwaitWaiting(int count, int milliseconds) {
  State& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  s.changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                     [&] { return s.waiting == count; });
  return s.waiting;
}

// Waits until the commands and error texts handed out were all freed, at
// most `milliseconds`; answers how many are still out.
CONNECTOR_EXPORT int testAwaitAllFreed(int milliseconds) {
  State& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  s.changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                     [&] { return s.commandsOut == 0 && s.errorTextsOut == 0; });
  return s.commandsOut + s.errorTextsOut;
}

// Waits until `count` commands in all were handed out and freed again (the
// bridge frees each one after queuing it), at most `milliseconds`; answers the
// count seen last.
CONNECTOR_EXPORT int testAwaitFreedCommands(int count, int milliseconds) {
  State& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  s.changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                     [&] { return s.commandsFreed >= count; });
  return s.commandsFreed;
}

CONNECTOR_EXPORT int testNullCommands() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.nullCommands;
}

CONNECTOR_EXPORT int testServersStarted() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.serversStarted;
}

CONNECTOR_EXPORT int32_t testLastResultClient() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.lastResultClient;
}

// Copies the last response text into `buffer` (cut to `size` - 1 bytes).
CONNECTOR_EXPORT void testLastResultText(char* buffer, int size) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  std::strncpy(buffer, s.lastResultText.c_str(), static_cast<size_t>(size) - 1);
  buffer[size - 1] = '\0';
}
