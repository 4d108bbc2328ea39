#include "page_run.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebFrame>

#include "report.h"

PageRun::PageRun(const QElapsedTimer& sinceStart, int timeoutMs)
    : m_sinceStart(sinceStart), m_timeoutMs(timeoutMs), m_page(&m_bridge, m_localStorage.path()) {}

int PageRun::run(const QUrl& url) {
  QEventLoop loop;
  bool loadFailed = false;
  QObject::connect(&m_page, &QWebPage::loadFinished, &loop, [&](bool ok) {
    m_loadedMs = m_sinceStart.elapsed();
    if (!ok) {
      loadFailed = true;
      loop.quit();
    }
  });
  QObject::connect(&m_bridge, &HarnessBridge::finished, &loop, [&] {
    m_doneMs = m_sinceStart.elapsed();
    loop.quit();
  });
  QTimer::singleShot(m_timeoutMs, &loop, [&] { loop.quit(); });

  m_readyMs = m_sinceStart.elapsed();
  m_page.mainFrame()->load(url);
  loop.exec();
  reportTiming();
  return verdict(loadFailed);
}

int PageRun::verdict(bool loadFailed) const {
  const int checks = m_bridge.checkCount();
  const int failures = m_bridge.failureCount();
  const QString counts = QStringLiteral("%1 check(s), %2 failed").arg(checks).arg(failures);
  if (!m_bridge.isDone()) {
    reportLine((loadFailed
                    ? QStringLiteral("Result: FAILED, the page did not load")
                    : QStringLiteral("Result: FAILED, the page did not call done() within %1 ms")
                          .arg(m_timeoutMs)) +
               QStringLiteral(" (") + counts + QLatin1Char(')'));
    return 1;
  }
  if (checks == 0) {
    reportLine(QStringLiteral("Result: FAILED, the page made no check"));
    return 1;
  }
  if (failures > 0) {
    reportLine(QStringLiteral("Result: FAILED, ") + counts);
    return 1;
  }
  reportLine(QStringLiteral("Result: passed, ") + counts);
  return 0;
}

void PageRun::reportTiming() const {
  auto ms = [](qint64 v) { return v < 0 ? QStringLiteral("-") : QString::number(v) + " ms"; };
  reportLine(
      QStringLiteral("Timing: browser ready %1, page loaded %2, done %3 (since program start)")
          .arg(ms(m_readyMs), ms(m_loadedMs), ms(m_doneMs)));
}
