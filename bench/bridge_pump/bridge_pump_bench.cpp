// Throughput of the command pump: commands per second from the connector's
// getCommand to the text script receives, with the accepting threads and the
// queue lock of the plug-in. The same hand-over through the standard
// library's mutex and deque (no text built) is measured in the same run.
// Script polls on a timer; here both consumers poll every --poll-us
// microseconds (0: without a pause, which mostly measures lock contention).
//   bridge_pump_bench [--commands N] [--threads K] [--runs R] [--poll-us P]
// Exit status 1 when a run lost or repeated a command.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/accepting_threads.h"

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::microseconds gPollInterval{1000};

void AwaitNextPoll() {
  if (gPollInterval.count() > 0) std::this_thread::sleep_for(gPollInterval);
}

// A connector that has `total` commands ready and hands over no command after
// the last, so each accepting thread ends on its own.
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

size_t ItemsIn(const std::string& text) {
  size_t items = 0;
  for (size_t at = text.find("{\"clientId\""); at != std::string::npos;
       at = text.find("{\"clientId\"", at + 1))
    ++items;
  return items;
}

// Seconds until script has drained every command; false when the count is off.
bool RunPump(long total, int threads, double* seconds, long* polls) {
  gNext = 0;
  gTotal = total;
  auto queue = std::make_shared<CommandQueue>();
  AcceptingThreads accepting;
  const Clock::time_point start = Clock::now();
  for (int t = 0; t < threads; ++t)
    if (!accepting.Start(queue, AcceptingConnector{GetCommand, FreeCommand})) return false;
  size_t received = 0;
  *polls = 0;
  while (received < static_cast<size_t>(total)) {
    received += ItemsIn(queue->Drain().text);
    ++*polls;
    AwaitNextPoll();
  }
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const bool ended = accepting.WaitForEnd(5000);
  return ended && received == static_cast<size_t>(total) && ItemsIn(queue->Drain().text) == 0;
}

// The same producers and consumer through std::mutex and std::deque.
bool RunBaseline(long total, int threads, double* seconds) {
  std::atomic<long> next{0};
  std::mutex lock;
  std::deque<std::string> queue;
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> producers;
  for (int t = 0; t < threads; ++t) {
    producers.emplace_back([&] {
      for (long n = next.fetch_add(1); n < total; n = next.fetch_add(1)) {
        std::string text = CommandText(n);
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
    AwaitNextPoll();
  }
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (std::thread& p : producers) p.join();
  return received == total;
}

long Option(int argc, char** argv, const char* name, long fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atol(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const long total = Option(argc, argv, "--commands", 1000000);
  const int threads = static_cast<int>(Option(argc, argv, "--threads", 1));
  const int runs = static_cast<int>(Option(argc, argv, "--runs", 3));
  gPollInterval = std::chrono::microseconds(Option(argc, argv, "--poll-us", 1000));
  std::printf("commands %ld, accepting threads %d, poll every %ld us, runs %d (best run shown)\n",
              total, threads, static_cast<long>(gPollInterval.count()), runs);
  double bestPump = 1e30, bestBase = 1e30;
  long pollsOfBest = 0;
  for (int r = 0; r < runs; ++r) {
    double pump = 0, base = 0;
    long polls = 0;
    if (!RunPump(total, threads, &pump, &polls) || !RunBaseline(total, threads, &base)) {
      std::printf("a run lost or repeated commands\n");
      return 1;
    }
    if (pump < bestPump) {
      bestPump = pump;
      pollsOfBest = polls;
    }
    if (base < bestBase) bestBase = base;
  }
  std::printf("pump (getCommand -> queue -> text):  %12.0f commands/s, %.1f commands per poll\n",
              total / bestPump, static_cast<double>(total) / pollsOfBest);
  std::printf("std::mutex + std::deque hand-over:   %12.0f commands/s\n", total / bestBase);
  std::printf("pump / hand-over: %.2f\n", bestBase / bestPump);
  std::fflush(stdout);
  return 0;
}
