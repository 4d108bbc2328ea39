// The pump with its own allocations failing one by one.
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
