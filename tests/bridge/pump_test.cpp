// The pump's own logic, linked directly: the text script gets, the queue, and
// the accepting threads against an in-process connector. Runs on every build,
// and on Linux under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>

#include "bridge/accepting_threads.h"
#include "bridge/command_poll.h"
#include "tests/bridge/command_list_reader.h"
#include "tests/bridge/command_texts.h"
#include "tests/bridge/fake_connector.h"
#include "tests/support/test_support.h"

namespace {

// An allocator that refuses blocks larger than gLargestBlock bytes.
size_t gLargestBlock = SIZE_MAX;
void* Allocate(uint32_t size) { return size <= gLargestBlock ? std::malloc(size) : nullptr; }

// One poll's text, as script gets it; `handed` counts the commands it lists.
std::string PollOnce(CommandQueue& queue, size_t* handed = nullptr) {
  const PollText text = Poll(queue, Allocate);
  if (handed != nullptr) *handed = text.handed;
  if (text.block == nullptr) return "<no block>";
  EXPECT_EQ(text.block[text.length], '\0');
  std::string out(text.block, text.length);
  std::free(text.block);
  return out;
}

// Polls until `count` commands came out (10 s at most), checking that each
// poll's text lists as many commands as it took.
std::vector<CommandItem> DrainAll(CommandQueue& queue, size_t count) {
  std::vector<CommandItem> all;
  for (int round = 0; round < 10000 && all.size() < count; ++round) {
    size_t handed = 0;
    const std::vector<CommandItem> listed = ReadCommandList(PollOnce(queue, &handed));
    EXPECT_EQ(listed.size(), handed);
    all.insert(all.end(), listed.begin(), listed.end());
    if (listed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return all;
}

std::string Request(int producer, int n) {
  return "p" + std::to_string(producer) + "-" + std::to_string(n);
}

}  // namespace

TEST(CommandText, EscapesExactlyTheTablesBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"\b", "\\b"},
      {"\t", "\\t"},
      {"\n", "\\n"},
      {"\v", "\\v"},
      {"\f", "\\f"},
      {"\r", "\\r"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"/", "/"},
      {"\x01", "\x01"},
      {"\x1f", "\x1f"},
      {"\x7f", "\x7f"},
      {"\xc3\xa9\xff", "\xc3\xa9\xff"},
      {"", ""},
      {std::string("ab\0cd", 5), "ab"},  // the connector's text ends at its NUL
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeRequest(c.first), c.second) << c.first;
}

TEST(CommandText, ItemsAndListsHaveTheFixedForm) {
  EXPECT_EQ(CommandListText({}), "[]");
  EXPECT_EQ(ItemText({-2, ""}), "{\"clientId\": -2, \"request\": \"\"}");
  EXPECT_EQ(CommandListText({{3, "ping"}, {12, "a\"\\b"}}),
            "[{\"clientId\": 3, \"request\": \"ping\"},"
            "{\"clientId\": 12, \"request\": \"a\\\"\\\\b\"}]");
}

TEST(CommandQueueTest, LeavesOldestFirstAndTakesBackWhatItCouldNotHand) {
  CommandQueue queue;
  PushCommand(queue, {1, "a"});
  PushCommand(queue, {2, "b"});
  CommandList taken = queue.TakeAll();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(std::string(taken.oldest()->text(), taken.oldest()->length), "a");
  EXPECT_EQ(PollOnce(queue), "[]");

  PushCommand(queue, {3, "c"});  // arrived while the text could not be handed over
  queue.PutBack(std::move(taken));
  EXPECT_EQ(ReadCommandList(PollOnce(queue)),
            (std::vector<CommandItem>{{1, "a"}, {2, "b"}, {3, "c"}}));

  // Put back into a queue that nothing reached in the meantime.
  PushCommand(queue, {4, "d"});
  taken = queue.TakeAll();
  EXPECT_EQ(PollOnce(queue), "[]");
  queue.PutBack(std::move(taken));
  EXPECT_EQ(ReadCommandList(PollOnce(queue)), (std::vector<CommandItem>{{4, "d"}}));
}

TEST(CommandPollTest, ThePollsTextIsTheListOfItsCommandsOldestFirst) {
  const std::vector<PendingCommand> commands = {
      {3, "ping"}, {12, "a\"\\b"}, {-2, ""}, {INT32_MIN, "\t\v\x01\xc3\xa9/"}, {7, "x"}};
  CommandQueue queue;
  for (const PendingCommand& c : commands) PushCommand(queue, c);
  size_t handed = 0;
  EXPECT_EQ(PollOnce(queue, &handed), CommandListText(commands));
  EXPECT_EQ(handed, commands.size());
}

TEST(CommandPollTest, WithoutTheWholeBlockTheOldestCommandsThatFitLeaveAndNoneIsLost) {
  // The largest block the allocator gives, against 200 commands of about 40
  // bytes of text each: none, some, and all of them fit.
  struct Case {
    size_t largestBlock;
    bool firstPollFails;
  };
  const Case cases[] = {{0, true},    {2, true},     {30, true},       {60, false},
                        {500, false}, {4000, false}, {SIZE_MAX, false}};
  for (const Case& c : cases) {
    CommandQueue queue;
    std::vector<CommandItem> sent;
    size_t largestItem = 0;
    for (int i = 0; i < 200; ++i) {
      sent.push_back({i % 7, "command " + std::to_string(i) + std::string(i % 13, '"')});
      const PendingCommand command{sent.back().clientId, sent.back().request};
      largestItem = std::max(largestItem, ItemText(command).size());
      PushCommand(queue, command);
    }
    gLargestBlock = c.largestBlock;
    size_t handed = 0;
    const std::string first = PollOnce(queue, &handed);
    EXPECT_EQ(first == "<no block>", c.firstPollFails) << c.largestBlock;
    std::vector<CommandItem> received;
    if (!c.firstPollFails) {
      received = ReadCommandList(first);
      EXPECT_EQ(received.size(), handed) << c.largestBlock;
      EXPECT_GT(handed, 0u) << c.largestBlock;
      EXPECT_LE(first.size() + 1, c.largestBlock) << c.largestBlock;
    }
    // Later polls, with blocks for at least one command, bring the rest in order.
    gLargestBlock = std::max(c.largestBlock, largestItem + 3);
    for (int poll = 0; poll < 1000 && received.size() < sent.size(); ++poll) {
      const std::vector<CommandItem> more = ReadCommandList(PollOnce(queue));
      received.insert(received.end(), more.begin(), more.end());
    }
    EXPECT_EQ(received, sent) << c.largestBlock;
    EXPECT_EQ(PollOnce(queue), "[]") << c.largestBlock;
    gLargestBlock = SIZE_MAX;
  }
}

class AcceptingThreadsTest : public ::testing::Test {
 protected:
  testsupport::ScopedEnv level{"CORVANE_LOGLEVEL", nullptr};
  FakeConnector connector;
  std::shared_ptr<CommandQueue> queue = std::make_shared<CommandQueue>();
  AcceptingThreads threads;
};

// Producers feed the connector while the main thread polls; every command
// arrives exactly once, and with one accepting thread in each producer's order.
TEST(AcceptingThreadsLoad, SeveralProducersLoseAndRepeatNothing) {
  struct Case {
    int acceptingThreads;
    bool ordered;
  };
  for (const Case& c : {Case{1, true}, Case{3, false}}) {
    FakeConnector fresh;
    auto shared = std::make_shared<CommandQueue>();
    AcceptingThreads caseThreads;
    for (int t = 0; t < c.acceptingThreads; ++t)
      ASSERT_TRUE(caseThreads.Start(shared, fresh.functions()));

    constexpr int kProducers = 4;
    constexpr int kEach = 1500;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&fresh, p] {
        for (int n = 0; n < kEach; ++n) fresh.push(p, Request(p, n));
      });
    }
    const std::vector<CommandItem> all = DrainAll(*shared, kProducers * kEach);
    for (std::thread& p : producers) p.join();

    ASSERT_EQ(all.size(), static_cast<size_t>(kProducers * kEach));
    std::set<std::string> seen;
    std::vector<int> next(kProducers, 0);
    for (const CommandItem& item : all) {
      EXPECT_TRUE(seen.insert(item.request).second) << "repeated " << item.request;
      EXPECT_EQ(item.request.rfind("p" + std::to_string(item.clientId) + "-", 0), 0u)
          << item.request << " came with client " << item.clientId;
      if (c.ordered) {
        EXPECT_EQ(item.request, Request(item.clientId, next[item.clientId]++));
      }
    }
    fresh.stop();
    EXPECT_TRUE(caseThreads.WaitForEnd(5000));
    EXPECT_EQ(fresh.nullCommands(), c.acceptingThreads);
    EXPECT_EQ(fresh.freed(), fresh.handedOut());
  }
}

TEST_F(AcceptingThreadsTest, NoCommandEndsTheThreadQuietly) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv log("CORVANE_LOG", "on");
  testsupport::ScopedEnv path("CORVANE_LOGPATH", dir.file("pump.log").c_str());
  ASSERT_TRUE(threads.Start(queue, connector.functions()));
  connector.push(8, "only");
  connector.stop();
  EXPECT_TRUE(threads.WaitForEnd(5000));
  EXPECT_EQ(connector.nullCommands(), 1);
  EXPECT_EQ(connector.freed(), 1);
  EXPECT_EQ(PollOnce(*queue), "[{\"clientId\": 8, \"request\": \"only\"}]");
  EXPECT_EQ(testsupport::ReadWholeFile(dir.file("pump.log")), "");
}

TEST_F(AcceptingThreadsTest, ConnectorErrorEndsTheThreadWithARecord) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv log("CORVANE_LOG", "on");
  testsupport::ScopedEnv path("CORVANE_LOGPATH", dir.file("pump.log").c_str());
  ASSERT_TRUE(threads.Start(queue, connector.functions()));
  connector.push(1, "kept");
  ASSERT_TRUE(connector.awaitFreed(1));
  ASSERT_TRUE(connector.awaitWaiting(1));
  connector.fail(9);
  EXPECT_TRUE(threads.WaitForEnd(5000));
  EXPECT_EQ(connector.nullCommands(), 0);
  const std::string text = testsupport::ReadWholeFile(dir.file("pump.log"));
  EXPECT_NE(text.find("Error: Can not query command, error 9\n"), std::string::npos) << text;
  EXPECT_EQ(PollOnce(*queue), "[{\"clientId\": 1, \"request\": \"kept\"}]");
}

// Each start after a thread ended gives that thread's handle back.
TEST_F(AcceptingThreadsTest, AStartForgetsTheThreadsThatEnded) {
  connector.fail(4);  // every getCommand from now on
  for (int start = 0; start < 5; ++start) {
    ASSERT_TRUE(threads.Start(queue, connector.functions()));
    EXPECT_EQ(threads.held(), 1u) << "start " << start;
    ASSERT_TRUE(threads.WaitForEnd(5000));
  }
}

// The owner lets go of the queue while a thread still waits in a connector
// that is slow to stop: the thread's own reference keeps the queue alive
// until it ends.
TEST_F(AcceptingThreadsTest, QueueLivesAsLongAsAThreadHoldsIt) {
  connector.hold(true);
  ASSERT_TRUE(threads.Start(queue, connector.functions()));
  ASSERT_TRUE(connector.awaitWaiting(1));
  connector.stop();
  EXPECT_FALSE(threads.WaitForEnd(20)) << "the held thread ended";
  std::weak_ptr<CommandQueue> observer = queue;
  queue.reset();
  EXPECT_FALSE(observer.expired());

  connector.push(5, "late");  // queued into memory only the thread still holds
  connector.hold(false);
  EXPECT_TRUE(threads.WaitForEnd(5000));
  EXPECT_EQ(connector.freed(), 1);
  EXPECT_TRUE(observer.expired()) << "the thread kept the queue after its end";
}
