// One page, loaded once: it passes when its script reported at least one
// check, none failed, and it called done() before the time limit.
#pragma once

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QWebView>
#include <memory>

#include "harness_bridge.h"
#include "harness_page.h"

struct Options {
  int timeoutMs = 15000;
  bool timeoutGiven = false;
  bool show = false;   // in a window, until a person closes it (or, with a time
                       // limit given, that long after the page is done)
  QString screenshot;  // PNG of the whole page at the end, when set
  QString page;
  QUrl origin;  // empty: the page is loaded as a local file
  QUrlQuery query;
};

class PageRun {
 public:
  PageRun(const QElapsedTimer& sinceStart, const Options& options);

  // Runs the event loop until the page is done, fails to load or runs out of
  // time; answers the process exit status.
  int run(const QUrl& url);

 private:
  int verdict(bool loadFailed) const;
  void reportTiming() const;
  bool saveScreenshot();

  const QElapsedTimer& m_sinceStart;
  const Options& m_options;
  QTemporaryDir m_localStorage;
  HarnessBridge m_bridge;
  HarnessPage m_page;
  std::unique_ptr<QWebView> m_window;
  qint64 m_readyMs = -1;
  qint64 m_loadedMs = -1;
  qint64 m_doneMs = -1;
};
