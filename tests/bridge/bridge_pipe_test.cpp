// From client to script and back through real named pipes: client programs
// (or this program as a client) -> pipe -> connector -> accepting thread ->
// queryForCommands -> setCommandResult -> the client that sent the command.
#include <map>

#include "tests/bridge/bridge_fixture.h"
#include "tests/connector/frame.h"

using namespace bridgetest;

namespace {

struct ClientProcess {
  PROCESS_INFORMATION info{};
  std::string answers;
  std::vector<std::string> commands;
};

bool Launch(const std::string& pipe, ClientProcess* client) {
  std::string line =
      "\"" + WindowsPath(CORVANE_TEST_PIPE_CLIENT) + "\" " + pipe + " \"" + client->answers + "\"";
  for (const std::string& c : client->commands) line += " " + c;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &client->info) != FALSE;
}

DWORD AwaitExit(const ClientProcess& client) {
  DWORD code = 99;
  if (WaitForSingleObject(client.info.hProcess, 20000) == WAIT_OBJECT_0)
    GetExitCodeProcess(client.info.hProcess, &code);
  else
    TerminateProcess(client.info.hProcess, 98);
  CloseHandle(client.info.hProcess);
  CloseHandle(client.info.hThread);
  return code;
}

// This program as a client: the pipe of a running server.
HANDLE ConnectHere(const std::string& pipe) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE h = CreateFileA(PipePath(pipe).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    Sleep(20);
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

TEST_F(Bridge, SeveralClientsGetTheAnswersToTheirOwnCommands) {
  const std::string pipe = NewPipeName();
  ASSERT_TRUE(call("initServer", {pipe}).ok);
  std::vector<ClientProcess> clients(3);
  size_t total = 0;
  for (size_t i = 0; i < clients.size(); ++i) {
    clients[i].answers = dir.file("answers-" + std::to_string(i) + ".txt");
    for (int n = 0; n < 4; ++n)
      clients[i].commands.push_back("c" + std::to_string(i) + "-" + std::to_string(n));
    total += clients[i].commands.size();
    ASSERT_TRUE(Launch(pipe, &clients[i])) << GetLastError();
  }

  // Script's part: poll, carry each command out, answer the client that sent it.
  std::map<int32_t, std::vector<std::string>> byClient;
  for (const CommandItem& item : pollItems(total)) {
    byClient[item.clientId].push_back(item.request);
    ASSERT_TRUE(call("setCommandResult", {item.clientId, "done " + item.request}).ok);
    EXPECT_EQ(errorCode(), 0) << "the connector did not know client " << item.clientId;
  }

  std::map<std::string, std::vector<std::string>> sentBy;
  for (ClientProcess& client : clients) {
    EXPECT_EQ(AwaitExit(client), 0u) << client.answers;
    std::string expected;
    for (const std::string& c : client.commands) expected += "done " + c + "\n";
    EXPECT_EQ(testsupport::ReadWholeFile(client.answers), expected);
    sentBy[client.commands.front()] = client.commands;
  }
  // Each connection is one client id, and its commands arrive in sending order.
  ASSERT_EQ(byClient.size(), clients.size());
  for (const auto& entry : byClient) {
    ASSERT_EQ(sentBy.count(entry.second.front()), 1u) << entry.second.front();
    EXPECT_EQ(entry.second, sentBy[entry.second.front()]);
  }
}

TEST_F(Bridge, BytesCrossThePipeAndComeBackEscapedAndAnsweredUnchanged) {
  const std::string pipe = NewPipeName();
  ASSERT_TRUE(call("initServer", {pipe}).ok);
  HANDLE here = ConnectHere(pipe);
  ASSERT_NE(here, INVALID_HANDLE_VALUE);
  const std::string request = "open \"C:\\dir\"\tthen\v\x01 caf\xc3\xa9/";
  ASSERT_TRUE(WriteFrame(here, request));

  const std::vector<CommandItem> items = pollItems(1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].request, request);
  const std::string answer = "{\"ok\": \"\\u00e9\\n\"}\t\xc3\xa9";
  ASSERT_TRUE(call("setCommandResult", {items[0].clientId, answer}).ok);
  EXPECT_EQ(errorCode(), 0);
  std::string received;
  ASSERT_TRUE(ReadFrame(here, &received, nullptr));
  EXPECT_EQ(received, answer);
  CloseHandle(here);
}

// A peer that announces a frame larger than any command loses its connection;
// the connector, and the browser it runs in, go on serving the others.
TEST_F(Bridge, AnOversizedFrameEndsOnlyItsOwnConnection) {
  const std::string pipe = NewPipeName();
  ASSERT_TRUE(call("initServer", {pipe}).ok);
  HANDLE rogue = ConnectHere(pipe);
  ASSERT_NE(rogue, INVALID_HANDLE_VALUE);
  const unsigned char header[4] = {0xff, 0xff, 0xff, 0x7f};
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(rogue, header, sizeof header, &written, nullptr));
  std::string unused;
  EXPECT_FALSE(ReadFrame(rogue, &unused, nullptr)) << "the connection was kept";
  CloseHandle(rogue);

  HANDLE here = ConnectHere(pipe);
  ASSERT_NE(here, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(WriteFrame(here, "after"));
  const std::vector<CommandItem> items = pollItems(1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].request, "after");
  CloseHandle(here);
}
