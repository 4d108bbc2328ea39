// What a job on a thread of the plug-in shares with the page: the request to
// stop and the counts that script reads while the job runs. Nothing here
// touches the browser, so the job may use it from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class JobProgress {
 public:
  // -1 stands for a total that is not known (yet).
  static constexpr int64_t kUnknown = -1;

  void requestCancel() { m_cancel.store(true, std::memory_order_relaxed); }
  bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }

  void setTotals(int64_t files, int64_t bytes) {
    m_filesTotal.store(files, std::memory_order_relaxed);
    m_bytesTotal.store(bytes, std::memory_order_relaxed);
  }
  void setDone(int64_t files, int64_t bytes) {
    m_filesDone.store(files, std::memory_order_relaxed);
    m_bytesDone.store(bytes, std::memory_order_relaxed);
  }

  int64_t filesDone() const { return m_filesDone.load(std::memory_order_relaxed); }
  int64_t bytesDone() const { return m_bytesDone.load(std::memory_order_relaxed); }
  int64_t filesTotal() const { return m_filesTotal.load(std::memory_order_relaxed); }
  int64_t bytesTotal() const { return m_bytesTotal.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> m_cancel{false};
  std::atomic<int64_t> m_filesDone{0};
  std::atomic<int64_t> m_bytesDone{0};
  std::atomic<int64_t> m_filesTotal{kUnknown};
  std::atomic<int64_t> m_bytesTotal{kUnknown};
};

// The work of one background operation, run on its own thread. It answers
// the text that the script callback receives: empty for success, otherwise
// the message the same work would raise on the page's thread.
using BackgroundJob = std::function<std::string(JobProgress&)>;
