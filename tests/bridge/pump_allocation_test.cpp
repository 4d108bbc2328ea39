// The pump with its own allocations failing one by one: starting an accepting
// thread, and queuing a command on one.
#include <gtest/gtest.h>

#include <new>

#include "bridge/accepting_threads.h"
#include "bridge/command_poll.h"
#include "tests/bridge/command_list_reader.h"
#include "tests/bridge/fake_connector.h"
#include "tests/support/failing_allocator.h"
#include "tests/support/test_support.h"

namespace {

void* Allocate(uint32_t size) { return std::malloc(size); }

std::vector<CommandItem> PollAll(CommandQueue& queue) {
  const PollText text = Poll(queue, Allocate);
  if (text.block == nullptr) return {};
  const std::string listed(text.block, text.length);
  std::free(text.block);
  return ReadCommandList(listed);
}

class PumpAllocation : public ::testing::Test {
 protected:
  void TearDown() override { failing_allocator::Disarm(); }

  testsupport::ScopedEnv level{"CORVANE_LOGLEVEL", nullptr};
  testsupport::ScopedEnv log{"CORVANE_LOG", nullptr};
};

}  // namespace

// Whichever allocation fails, a start either has a whole thread running on
// the queue or has left nothing running that still needs what it was given.
TEST_F(PumpAllocation, AStartWithoutMemoryLeavesNoThreadBehind) {
  for (int n = 1;; ++n) {
    FakeConnector connector;
    auto queue = std::make_shared<CommandQueue>();
    AcceptingThreads threads;
    bool started = false;
    failing_allocator::FailNth(n);
    try {
      started = threads.Start(queue, connector.functions());
    } catch (const std::bad_alloc&) {
    }
    failing_allocator::Disarm();
    const bool failed = failing_allocator::Failed();
    if (started) {
      connector.push(n, "after");
      ASSERT_TRUE(connector.awaitFreed(1)) << "allocation " << n;
      EXPECT_EQ(PollAll(*queue), (std::vector<CommandItem>{{n, "after"}})) << "allocation " << n;
    } else {
      EXPECT_TRUE(failed) << "allocation " << n;
      EXPECT_EQ(queue.use_count(), 1) << "a thread holds the queue after a failed start, at "
                                      << "allocation " << n;
    }
    connector.stop();
    EXPECT_TRUE(threads.WaitForEnd(5000)) << "allocation " << n;
    if (!failed) break;
  }
}

// A command whose copy cannot be made goes back to the connector all the
// same, and the thread goes on with the next ones.
TEST_F(PumpAllocation, ACommandThatCannotBeQueuedIsFreedAndTheRestArrive) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv on("CORVANE_LOG", "on");
  testsupport::ScopedEnv path("CORVANE_LOGPATH", dir.file("pump.log").c_str());
  FakeConnector connector;
  CommandQueue queue;
  connector.push(1, "lost");
  connector.push(2, "b");
  connector.push(3, "c");
  connector.stop();
  failing_allocator::FailNth(1);
  AcceptCommands(queue, connector.functions());
  failing_allocator::Disarm();
  ASSERT_TRUE(failing_allocator::Failed());
  EXPECT_EQ(connector.handedOut(), 3);
  EXPECT_EQ(connector.freed(), 3) << "the connector's text was kept";
  EXPECT_EQ(connector.nullCommands(), 1) << "the thread ended before the connector said so";
  EXPECT_EQ(PollAll(queue), (std::vector<CommandItem>{{2, "b"}, {3, "c"}}));
  const std::string text = testsupport::ReadWholeFile(dir.file("pump.log"));
  EXPECT_NE(text.find("Error: Can not queue command for client 1, out of memory\n"),
            std::string::npos)
      << text;
}
