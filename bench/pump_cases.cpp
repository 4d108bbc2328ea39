// The command pump, from the connector's getCommand to the text a poll hands
// script, against the same producers and consumer through std::mutex and
// std::deque (no text built), fed by the same connector. The bridge plug-in loads on Windows only,
// so the pump is driven here through its own library, as the plug-in drives it.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/cases.h"
#include "bridge/accepting_threads.h"
#include "bridge/command_poll.h"

namespace bench {

namespace {

// A connector with `total` commands ready; it hands over no command after
// the last, so that each accepting thread ends on its own.
std::atomic<long> gNext{0};
long gTotal = 0;

std::string CommandText(long n) {
  return "{\"cmd\": \"status\", \"n\": " + std::to_string(n) + "}";
}

int CORVANE_CONNECTOR_CALL GetCommand(ConnectorCommand* command) {
  const long n = gNext.fetch_add(1);
  if (n >= gTotal) return 0;
  const std::string text = CommandText(n);
  command->clientId = static_cast<int32_t>(n % 8);
  command->command = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(command->command, text.c_str(), text.size() + 1);
  return 0;
}

int CORVANE_CONNECTOR_CALL FreeCommand(ConnectorCommand* command) {
  std::free(command->command);
  command->command = nullptr;
  return 0;
}

void* Allocate(uint32_t size) { return std::malloc(size); }

// One poll as queryForCommands makes it, the text in a fresh block as the
// browser's allocator gives it; the number of commands handed over.
size_t PollOnce(CommandQueue& queue) {
  const PollText text = Poll(queue, Allocate);
  std::free(text.block);
  return text.handed;
}

void AwaitNextPoll(std::chrono::microseconds interval) {
  if (interval.count() > 0) std::this_thread::sleep_for(interval);
}

bool RunPump(long total, int threads, std::chrono::microseconds interval) {
  gNext = 0;
  gTotal = total;
  auto queue = std::make_shared<CommandQueue>();
  AcceptingThreads accepting;
  for (int t = 0; t < threads; ++t)
    if (!accepting.Start(queue, AcceptingConnector{GetCommand, FreeCommand})) return false;
  size_t received = 0;
  while (received < static_cast<size_t>(total)) {
    received += PollOnce(*queue);
    AwaitNextPoll(interval);
  }
  return accepting.WaitForEnd(5000) && received == static_cast<size_t>(total) &&
         PollOnce(*queue) == 0;
}

bool RunHandOver(long total, int threads, std::chrono::microseconds interval) {
  gNext = 0;
  gTotal = total;
  std::mutex lock;
  std::deque<std::string> queue;
  std::vector<std::thread> producers;
  for (int t = 0; t < threads; ++t) {
    producers.emplace_back([&] {
      // The same connector hands over the same commands, each copied before
      // it is given back, as any reader of the connector must.
      for (;;) {
        ConnectorCommand command{0, nullptr};
        GetCommand(&command);
        if (command.command == nullptr) break;
        std::string text(command.command);
        FreeCommand(&command);
        std::lock_guard<std::mutex> guard(lock);
        queue.push_front(std::move(text));
      }
    });
  }
  long received = 0;
  while (received < total) {
    std::deque<std::string> taken;
    {
      std::lock_guard<std::mutex> guard(lock);
      taken.swap(queue);
    }
    received += static_cast<long>(taken.size());
    AwaitNextPoll(interval);
  }
  for (std::thread& p : producers) p.join();
  return received == total;
}

Case PumpCase(long total, int threads, long pollMicroseconds) {
  const std::chrono::microseconds interval(pollMicroseconds);
  Case c;
  c.name = "pump, " + std::to_string(threads) + (threads == 1 ? " thread, " : " threads, ") +
           (pollMicroseconds > 0 ? "poll every " + std::to_string(pollMicroseconds / 1000) + " ms"
                                 : std::string("polling without pause")) +
           ", " + std::to_string(total) + " commands";
  c.units = static_cast<double>(total);
  c.unit = "commands";
  c.rounds = 7;
  c.plugin = [=] { return RunPump(total, threads, interval); };
  c.baseline = [=] { return RunHandOver(total, threads, interval); };
  return c;
}

}  // namespace

void AddPumpCases(Cases& cases, const Context& ctx) {
  const long total = ctx.quick ? 20000 : 1000000;
  for (int threads : {1, 4}) {
    for (long poll : {1000L, 0L}) cases.push_back(PumpCase(total, threads, poll));
  }
}

}  // namespace bench
