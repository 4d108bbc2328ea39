// The pump's own logic, linked directly: the text script gets, the queue, and
// the accepting threads against an in-process connector. Runs on every build,
// and on Linux under ThreadSanitizer.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "bridge/accepting_threads.h"
#include "bridge/command_text.h"
#include "tests/bridge/command_list_reader.h"
#include "tests/bridge/fake_connector.h"
#include "tests/support/test_support.h"

namespace {

std::vector<CommandItem> Items(const std::vector<PendingCommand>& commands) {
  std::vector<CommandItem> items;
  for (const PendingCommand& c : commands) items.push_back({c.clientId, c.request});
  return items;
}

// Drains until `count` commands came out (10 s at most), checking that each
// drain's text lists exactly the commands it took.
std::vector<CommandItem> DrainAll(CommandQueue& queue, size_t count) {
  std::vector<CommandItem> all;
  for (int round = 0; round < 10000 && all.size() < count; ++round) {
    CommandQueue::Drained drained = queue.Drain();
    const std::vector<CommandItem> listed = ReadCommandList(drained.text);
    EXPECT_EQ(listed, Items(drained.commands));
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
  queue.PushFront({1, "a"});
  queue.PushFront({2, "b"});
  CommandQueue::Drained taken = queue.Drain();
  EXPECT_EQ(Items(taken.commands), (std::vector<CommandItem>{{1, "a"}, {2, "b"}}));
  EXPECT_EQ(queue.Drain().text, "[]");

  queue.PushFront({3, "c"});  // arrived while the text could not be handed over
  queue.PutBack(std::move(taken.commands));
  EXPECT_EQ(ReadCommandList(queue.Drain().text),
            (std::vector<CommandItem>{{1, "a"}, {2, "b"}, {3, "c"}}));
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
  EXPECT_EQ(queue->Drain().text, "[{\"clientId\": 8, \"request\": \"only\"}]");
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
  EXPECT_EQ(queue->Drain().text, "[{\"clientId\": 1, \"request\": \"kept\"}]");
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
