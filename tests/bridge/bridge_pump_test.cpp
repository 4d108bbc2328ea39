// Commands from the connector to script: the text, its order, and the
// accepting threads' life.
#include <regex>

#include "tests/bridge/bridge_fixture.h"

using namespace bridgetest;

TEST_F(Bridge, EmptyQueueGivesAnEmptyList) {
  startServer();
  const Outcome polled = call("queryForCommands");
  ASSERT_TRUE(polled.ok);
  EXPECT_EQ(polled.value.asString(), "[]");
}

TEST_F(Bridge, OnePollListsEveryWaitingCommandOldestFirst) {
  startServer();
  // The second request is the four characters a"\b. The quote and the backslash each gain a
  // backslash, so the list holds a\"\\b.
  deliver({{3, "ping"}, {12, "a\"\\b"}});
  const Outcome polled = call("queryForCommands");
  ASSERT_TRUE(polled.ok);
  EXPECT_EQ(polled.value.asString(),
            "[{\"clientId\": 3, \"request\": \"ping\"},"
            "{\"clientId\": 12, \"request\": \"a\\\"\\\\b\"}]");
  // A poll empties the queue, so the second one finds nothing.
  EXPECT_EQ(call("queryForCommands").value.asString(), "[]") << "a command was delivered twice";
}

TEST_F(Bridge, RequestsAreEscapedByTheTable) {
  startServer();
  // Pairs of raw request and expected text. Tab, \b, \f, \n, \r, \v, quote and backslash get a
  // two-character escape; other control bytes, 0x7f, UTF-8 sequences and the slash pass through
  // unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"tab\there", "tab\\there"},
      {"\b\f\n\r", "\\b\\f\\n\\r"},
      {"vertical\vtab", "vertical\\vtab"},
      {"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
      {"\x01\x07\x0e\x1f\x7f", "\x01\x07\x0e\x1f\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"a/b", "a/b"},
  };
  std::vector<CommandItem> sent;
  std::string expected = "[";
  for (const auto& c : cases) {
    // The size is read before the element is added, so ids run from 0. Below, the element is
    // already in, hence size() - 1: the second case is sent as 1 and expected as 1.
    sent.push_back({static_cast<int32_t>(sent.size()), c.first});
    if (sent.size() > 1) expected += ",";
    expected += "{\"clientId\": " + std::to_string(sent.size() - 1) + ", \"request\": \"" +
                c.second + "\"}";
  }
  deliver(sent);
  EXPECT_EQ(call("queryForCommands").value.asString(), expected + "]");
}

TEST_F(Bridge, NegativeAndRepeatedClientIdsAndEmptyRequests) {
  startServer();
  // Written as a subtraction because 2147483648 does not fit an int. Both commands of client 7
  // must stay separate entries.
  deliver({{-2, ""}, {7, "x"}, {7, "y"}, {-2147483647 - 1, "min"}});
  EXPECT_EQ(call("queryForCommands").value.asString(),
            "[{\"clientId\": -2, \"request\": \"\"},"
            "{\"clientId\": 7, \"request\": \"x\"},"
            "{\"clientId\": 7, \"request\": \"y\"},"
            "{\"clientId\": -2147483648, \"request\": \"min\"}]");
}

TEST_F(Bridge, CommandsBetweenPollsKeepTheirOrder) {
  startServer();
  deliver({{1, "A"}, {1, "B"}});
  // deliver() returned only once both commands were queued, so this poll must see A and B, and C
  // cannot be there yet.
  const std::vector<CommandItem> first = ReadCommandList(call("queryForCommands").value.asString());
  deliver({{2, "C"}, {1, "D"}, {2, "E"}});
  const std::vector<CommandItem> second =
      ReadCommandList(call("queryForCommands").value.asString());
  EXPECT_EQ(first, (std::vector<CommandItem>{{1, "A"}, {1, "B"}}));
  EXPECT_EQ(second, (std::vector<CommandItem>{{2, "C"}, {1, "D"}, {2, "E"}}));
}

TEST_F(Bridge, CommandsQueuedBeforeStopServerAreStillReturned) {
  startServer();
  deliver({{5, "first"}, {6, "second"}});
  const Outcome stopped = call("stopServer");
  ASSERT_TRUE(stopped.ok);
  EXPECT_TRUE(stopped.value.isVoid());
  EXPECT_EQ(connector.awaitWaiting(0, 5000), 0) << "the thread did not end on no command";
  // Stopping ends the thread but does not empty the queue, and the connector stays bound, so a
  // poll still works.
  EXPECT_EQ(ReadCommandList(call("queryForCommands").value.asString()),
            (std::vector<CommandItem>{{5, "first"}, {6, "second"}}));
}

TEST_F(Bridge, NoMemoryForTheListPutsEveryCommandBackInOrder) {
  startServer();
  deliver({{1, "a"}, {2, "b"}});
  // Every block the poll asks for, the smaller ones for fewer commands too.
  for (int n = 1; n <= 16; ++n) host().failNth(testhost::Fn::memalloc, n);
  const Outcome failed = call("queryForCommands");
  // Must come before the checks below: reading errorDescription takes a block from the same
  // allocator and would fail too.
  host().clearFailures();
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exception, "CorvaneSI::queryForCommands() Can not allocate memory");
  EXPECT_EQ(errorCode(), -1);
  EXPECT_EQ(errorDescription(), "Can not allocate memory");

  // A newer command shows that the returned ones went back to the front of the queue: a and b must
  // still precede c.
  deliver({{3, "c"}});
  EXPECT_EQ(ReadCommandList(call("queryForCommands").value.asString()),
            (std::vector<CommandItem>{{1, "a"}, {2, "b"}, {3, "c"}}));
}

TEST_F(Bridge, GetCommandErrorEndsTheThreadButNotTheOutcome) {
  LogCapture log(dir.file("bridge.log"));
  startServer();
  deliver({{4, "before"}});
  // Set after delivery, so the command is already queued and the error meets a later getCommand.
  connector.failGetCommand(77);
  EXPECT_EQ(connector.awaitWaiting(0, 5000), 0) << "the thread went on after the error";
  // The failure happened on the accepting thread and not in a call from script, so it goes to the
  // log and leaves the outcome alone.
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(errorDescription(), "OK");
  EXPECT_EQ(ReadCommandList(call("queryForCommands").value.asString()),
            (std::vector<CommandItem>{{4, "before"}}));
  // The record follows getCommand's answer; destruction waits for the thread.
  root = Value();
  instance.reset();
  EXPECT_EQ(CountOf(log.text(), "Error: Can not query command, error 77\n"), 1u) << log.text();
}

TEST_F(Bridge, EveryGetCommandIsRecordedAtTheDebugLevel) {
  LogCapture log(dir.file("bridge.log"), true);
  startServer();
  deliver({{4, "hello"}, {-1, "tab\tthere"}});
  // Destruction stops the server and waits until the thread, having logged
  // its last getCommand, ends.
  root = Value();
  instance.reset();
  const std::string text = log.text();
  // Matches the prefix of a log line: this process's id and a second number, whose value is left
  // open. The parentheses are escaped because they would otherwise form a group.
  const std::string ids = "\\(" + std::to_string(GetCurrentProcessId()) + ", [0-9]+\\): ";
  // Demands three consecutive lines in order. The log shows the tab raw, unlike the list for
  // script, and the null command that ends the thread is recorded as (null) for client 0.
  EXPECT_TRUE(std::regex_search(
      text, std::regex(ids + "CorvaneSI: got command \\[hello\\] for client 4\n" + ids +
                       "CorvaneSI: got command \\[tab\tthere\\] for client -1\n" + ids +
                       "CorvaneSI: got command \\[\\(null\\)\\] for client 0\n")))
      << text;
}

TEST_F(Bridge, DestructionStopsTheServerAndWaitsForTheThread) {
  startServer();
  deliver({{1, "never fetched"}});
  const int nullsBefore = connector.nullCommands();
  root = Value();
  instance.reset();
  // The destructor returned only after the thread left getCommand.
  EXPECT_EQ(connector.awaitWaiting(0, 0), 0);
  // One thread was running, so exactly one null command was handed out since the baseline,
  // although the queued command was not fetched.
  EXPECT_EQ(connector.nullCommands() - nullsBefore, 1);
}

TEST_F(Bridge, ThreadOutlivingDestructionKeepsItsOwnQueue) {
  // With this on, stopping the server does not wake the waiting thread, so the thread is still
  // inside the connector when the instance goes.
  connector.holdOnStop(1);
  startServer();
  root = Value();
  instance.reset();  // gives up waiting after its bound
  // A zero wait tells whether the thread is there right now, after the instance has been
  // destroyed.
  ASSERT_EQ(connector.awaitWaiting(1, 0), 1) << "the connector let the thread go";
  // The late command lands in the queue the thread still holds; then the
  // connector lets it go and it ends.
  const int freed = connector.awaitFreedCommands(0, 0);
  connector.pushCommand(9, "late");
  // One more freed command proves that the remaining thread took the late one and gave it back,
  // with the plug-in instance already gone.
  EXPECT_EQ(connector.awaitFreedCommands(freed + 1, 5000), freed + 1);
  connector.holdOnStop(0);
  EXPECT_EQ(connector.awaitWaiting(0, 5000), 0);
}

// Only the block for the whole text is refused: the oldest commands that fit
// a smaller one leave now, the others with the next poll, none twice.
TEST_F(Bridge, WithoutTheWholeBlockTheOldestCommandsLeaveFirst) {
  startServer();
  std::vector<CommandItem> sent;
  for (int i = 0; i < 40; ++i) sent.push_back({i, "command " + std::to_string(i)});
  deliver(sent);
  // Refuses just the first request, so the next try for a smaller block succeeds.
  host().failNth(testhost::Fn::memalloc, 1);
  const Outcome first = call("queryForCommands");
  ASSERT_TRUE(first.ok) << first.exception;
  std::vector<CommandItem> received = ReadCommandList(first.value.asString());
  EXPECT_FALSE(received.empty());
  EXPECT_LT(received.size(), sent.size());
  // Handing out part of the queue counts as success, not as an error.
  EXPECT_EQ(errorCode(), 0);
  // No failure is armed any more, so a single poll brings all the rest. Joined to the first part,
  // it must equal what was sent, with no gap, repeat or change of order.
  const std::vector<CommandItem> rest = ReadCommandList(call("queryForCommands").value.asString());
  received.insert(received.end(), rest.begin(), rest.end());
  EXPECT_EQ(received, sent);
}

// A backlog of 300 MiB: more than a 32-bit process gets in one piece next to
// the queue that holds it. Every command arrives whole, in order, once.
TEST_F(Bridge, ALargeBacklogArrivesWholeAndInOrder) {
  startServer();
  constexpr int kCommands = 1200;
  // 256 << 10 is 262144 bytes; 1200 requests of that size make 300 MiB.
  constexpr size_t kRequestSize = 256 << 10;
  const int target = connector.awaitFreedCommands(0, 0) + kCommands;
  std::string request(kRequestSize, 'r');
  for (int i = 0; i < kCommands; ++i) {
    const std::string number = std::to_string(i) + ":";
    // Overwrites the start of the buffer without changing its length: request 7 begins "7:rr" and
    // request 10 "10:r". The numbers only grow longer, so nothing of an earlier one is left over.
    request.replace(0, number.size(), number);
    connector.pushCommand(i, request.c_str());
  }
  ASSERT_EQ(connector.awaitFreedCommands(target, 60000), target);
  int next = 0;
  int polls = 0;
  // The limit of 2400 polls ends the loop if polls succeed but bring no commands.
  while (next < kCommands && polls < 2 * kCommands) {
    ++polls;
    const Outcome polled = call("queryForCommands");
    ASSERT_TRUE(polled.ok) << polled.exception << " after " << next << " commands";
    // Checked by scanning, without a second copy of the text.
    const std::string& text = polled.value.asString();
    const std::string opening = "{\"clientId\": ";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
      const std::string expected =
          std::to_string(next) + ", \"request\": \"" + std::to_string(next) + ":";
      ASSERT_EQ(text.compare(at + opening.size(), expected.size(), expected), 0)
          << "at command " << next;
      // Jumps to the closing quote without searching the body. The expected text already covers
      // the number and colon that begin the request, so they are taken off its size. For command 7
      // that is 13 + 17 + 262144 - 1 - 1 = 262172, which is where the quote stands.
      at += opening.size() + expected.size() + kRequestSize - std::to_string(next).size() - 1;
      ASSERT_EQ(text.compare(at, 2, "\"}"), 0) << "command " << next << " is not whole";
      ++next;
    }
  }
  EXPECT_EQ(next, kCommands);
  EXPECT_EQ(call("queryForCommands").value.asString(), "[]");
  // Puts the number of polls into the test report; it depends on the memory at hand, so it is not
  // checked.
  RecordProperty("polls", polls);
}
