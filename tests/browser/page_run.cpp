/*
 * Loads a page inside a local event loop and turns what the bridge counted into an exit status.
 * run() connects its handlers before it starts the load, blocks until one of them quits the loop,
 * then prints the timing, takes the screenshot if one was asked for and lets verdict() decide. The
 * three times are read from the caller's clock and stay at -1 until their moment comes.
 */
#include "page_run.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWebFrame>
#include <QWindow>

#include "report.h"
#include "served_pages.h"

// Both arguments are kept as references, so they must outlive this object. The page is the network
// manager's parent and deletes it.
PageRun::PageRun(const QElapsedTimer& sinceStart, const Options& options)
    : m_sinceStart(sinceStart), m_options(options), m_page(&m_bridge, m_localStorage.path()) {
  m_page.setNetworkAccessManager(new ServedPages(QFileInfo(options.page).absolutePath(), &m_page));
}

int PageRun::run(const QUrl& url) {
  QEventLoop loop;
  bool loadFailed = false;
  QObject::connect(&m_page, &QWebPage::loadFinished, &loop, [&](bool ok) {
    m_loadedMs = m_sinceStart.elapsed();
    // A failed load ends the run without waiting for the time limit. A good one only records its
    // time, since the script may still have checks to report.
    if (!ok) {
      loadFailed = true;
      loop.quit();
    }
  });
  QObject::connect(&m_bridge, &HarnessBridge::finished, &loop, [&] {
    m_doneMs = m_sinceStart.elapsed();
    if (!m_window) {
      loop.quit();
    } else if (m_options.timeoutGiven) {
      // With a window, done() does not quit the loop itself. A limit that was given counts from
      // here, and closing the window then ends the run through visibleChanged.
      QTimer::singleShot(m_options.timeoutMs, m_window.get(), [&] { m_window->close(); });
    }
  });
  if (m_options.show) {
    // A person takes their time: the window, not done() or a time limit,
    // ends the run.
    m_window = std::make_unique<QWebView>();
    m_window->setPage(&m_page);
    m_window->resize(m_page.viewportSize());
    m_window->setWindowTitle(QStringLiteral("Corvane demo"));
    m_window->show();
    // Closing the window hides it; lastWindowClosed would come only from the
    // application's own event loop, which this run does not use.
    QObject::connect(m_window->windowHandle(), &QWindow::visibleChanged, &loop, [&](bool visible) {
      if (!visible) loop.quit();
    });
  } else {
    // Without a window the limit starts before the load, so it covers loading as well as the
    // checks.
    QTimer::singleShot(m_options.timeoutMs, &loop, [&] { loop.quit(); });
  }

  m_readyMs = m_sinceStart.elapsed();
  m_page.mainFrame()->load(url);
  loop.exec();
  reportTiming();
  // An unwritable screenshot gives status 1 whatever the checks said; verdict() is then skipped,
  // so only one Result line is printed.
  const bool saved = m_options.screenshot.isEmpty() || saveScreenshot();
  const int status = saved ? verdict(loadFailed) : 1;
  // The view must not delete the page that this run owns.
  if (m_window) m_window->setPage(nullptr);
  return status;
}

int PageRun::verdict(bool loadFailed) const {
  const int checks = m_bridge.checkCount();
  const int failures = m_bridge.failureCount();
  const QString counts = QStringLiteral("%1 check(s), %2 failed").arg(checks).arg(failures);
  // Without done() the counts may be incomplete, so even 12 checks with 0 failed end in status 1
  // here.
  if (!m_bridge.isDone()) {
    reportLine((loadFailed
                    ? QStringLiteral("Result: FAILED, the page did not load")
                    : QStringLiteral("Result: FAILED, the page did not call done() within %1 ms")
                          .arg(m_options.timeoutMs)) +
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
  // A time still at -1 prints as a dash, such as the done time of a page that timed out.
  auto ms = [](qint64 v) { return v < 0 ? QStringLiteral("-") : QString::number(v) + " ms"; };
  reportLine(
      QStringLiteral("Timing: browser ready %1, page loaded %2, done %3 (since program start)")
          .arg(ms(m_readyMs), ms(m_loadedMs), ms(m_doneMs)));
}

bool PageRun::saveScreenshot() {
  QWebFrame* frame = m_page.mainFrame();
  const QSize viewport = m_page.viewportSize();
  // The whole page, as wide as the window and as tall as its content.
  m_page.setViewportSize(
      QSize(viewport.width(), qMax(viewport.height(), frame->contentsSize().height())));
  QImage image(m_page.viewportSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  frame->render(&painter);
  painter.end();
  m_page.setViewportSize(viewport);
  if (!image.save(m_options.screenshot, "PNG")) {
    reportLine(QStringLiteral("Result: FAILED, cannot write the screenshot ") +
               m_options.screenshot);
    return false;
  }
  reportLine(QStringLiteral("Screenshot: ") + m_options.screenshot);
  return true;
}
