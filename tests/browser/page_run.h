// One page, loaded once: it passes when its script reported at least one
// check, none failed, and it called done() before the time limit.
#pragma once

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

#include "harness_bridge.h"
#include "harness_page.h"

class PageRun {
 public:
  PageRun(const QElapsedTimer& sinceStart, int timeoutMs);

  // Runs the event loop until the page is done, fails to load or runs out of
  // time; answers the process exit status.
  int run(const QUrl& url);

 private:
  int verdict(bool loadFailed) const;
  void reportTiming() const;

  const QElapsedTimer& m_sinceStart;
  int m_timeoutMs;
  QTemporaryDir m_localStorage;
  HarnessBridge m_bridge;
  HarnessPage m_page;
  qint64 m_readyMs = -1;
  qint64 m_loadedMs = -1;
  qint64 m_doneMs = -1;
};
